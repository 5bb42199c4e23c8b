#include "ProcessTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string ProcPath(pid_t pid, const char* entry) {
  return "/proc/" + std::to_string(pid) + "/" + entry;
}

// The parent in /proc/<pid>/stat: the fourth field, after the name in parentheses, which may
// hold spaces and parentheses itself.
// Read with plain system calls: a process that ends while its entry is read only fails the
// read, where a stream may throw from a helper thread of a test.
pid_t ParentOf(pid_t pid) {
  const int descriptor = open(ProcPath(pid, "stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  char bytes[1024];
  const ssize_t count = read(descriptor, bytes, sizeof bytes);
  close(descriptor);
  if (count <= 0) return -1;
  const std::string stat(bytes, static_cast<size_t>(count));
  const size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return -1;
  std::istringstream rest(stat.substr(nameEnd + 1));
  char state = 0;
  pid_t parent = -1;
  rest >> state >> parent;
  return rest ? parent : -1;
}

}  // namespace

std::vector<pid_t> ChildProcesses(pid_t parent) {
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return children;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (*end == '\0' && pid > 0 && ParentOf(static_cast<pid_t>(pid)) == parent)
      children.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return children;
}

bool ProcessExists(pid_t pid) {
  struct stat st {};
  return stat(ProcPath(pid, "").c_str(), &st) == 0;
}

bool HoldsOpen(pid_t pid, const std::string& path) {
  const std::string folder = ProcPath(pid, "fd");
  DIR* descriptors = opendir(folder.c_str());
  if (descriptors == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(descriptors)) {
    if (entry->d_name[0] == '.') continue;
    char target[PATH_MAX];
    const ssize_t length = readlinkat(dirfd(descriptors), entry->d_name, target, sizeof target - 1);
    if (length > 0 && std::string(target, static_cast<size_t>(length)) == path) found = true;
  }
  closedir(descriptors);
  return found;
}

std::string ExecutablePath(pid_t pid) {
  char target[PATH_MAX];
  const ssize_t length = readlink(ProcPath(pid, "exe").c_str(), target, sizeof target - 1);
  return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

uint64_t PeakResidentBytes(pid_t pid) {
  std::ifstream in(ProcPath(pid, "status"));
  for (std::string line; std::getline(in, line);)
    // Read without throwing: the watch thread calling this must not end the test process when
    // a process ends while its status is read.
    if (line.starts_with("VmHWM:")) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
  return 0;
}
