#include "WorkerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillane {
namespace {

constexpr auto kAskEvery = std::chrono::milliseconds(50);

// Reads the address space of `pid` from /proc: what the worker holds before a decode.
uint64_t AddressSpaceOf(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
  FILE* file = std::fopen(path, "re");
  if (file == nullptr) return 0;
  unsigned long long pages = 0;
  const bool read = std::fscanf(file, "%llu", &pages) == 1;
  std::fclose(file);
  return read ? pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

struct WorkerProcess::Process {
  pid_t pid = -1;
  int channel = -1;

  ~Process() { End(); }

  void End() {
    if (channel >= 0) ::close(channel);
    channel = -1;
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    pid = -1;
  }
};

WorkerProcess::WorkerProcess() = default;
WorkerProcess::~WorkerProcess() = default;

bool WorkerProcess::Running() const { return process_ && process_->pid > 0; }

bool WorkerProcess::Start(const std::string& executable, std::string& error) {
  Kill();
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    error = std::string("cannot make a channel: ") + std::strerror(errno);
    return false;
  }
  // Descriptor 0 of the worker is its channel; its output goes nowhere, so that no decoder's
  // complaint reaches the terminal.
  int childEnd = ends[1];
  if (childEnd == 0) {  // dup2 onto itself would leave close-on-exec set
    childEnd = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 3);
    ::close(ends[1]);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, childEnd, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group: Ctrl-C at a terminal reaches this program alone. Signals as new:
  // the thread that starts it may hold the stop signals.
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char* const argv[] = {const_cast<char*>(executable.c_str()), nullptr};
  char* const environment[] = {nullptr};
  pid_t pid = -1;
  const int spawned =
      ::posix_spawn(&pid, executable.c_str(), &actions, &attributes, argv, environment);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(childEnd);
  if (spawned != 0) {
    ::close(ends[0]);
    error = executable + ": " + std::strerror(spawned);
    return false;
  }
  process_ = std::make_unique<Process>();
  process_->pid = pid;
  process_->channel = ends[0];
  return true;
}

bool WorkerProcess::Send(std::span<const uint8_t> message, const ReadableFile& file) {
  if (!Running()) return false;
  const uint32_t length = static_cast<uint32_t>(message.size());
  iovec parts[2] = {{const_cast<uint32_t*>(&length), sizeof length},
                    {const_cast<uint8_t*>(message.data()), message.size()}};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr header{};
  header.msg_iov = parts;
  header.msg_iovlen = 2;
  header.msg_control = control;
  header.msg_controllen = sizeof control;
  cmsghdr* rights = CMSG_FIRSTHDR(&header);
  rights->cmsg_level = SOL_SOCKET;
  rights->cmsg_type = SCM_RIGHTS;
  rights->cmsg_len = CMSG_LEN(sizeof(int));
  const int descriptor = file.Descriptor();
  std::memcpy(CMSG_DATA(rights), &descriptor, sizeof descriptor);
  // Requests are small: the socket takes them whole, or the worker is gone.
  for (;;) {
    const ssize_t sent = ::sendmsg(process_->channel, &header, MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(sizeof length + message.size())) return true;
    if (sent < 0 && errno == EINTR) continue;
    process_->End();
    return false;
  }
}

WorkerWait WorkerProcess::Receive(std::vector<uint8_t>& message,
                                  std::chrono::steady_clock::time_point deadline,
                                  const std::function<bool()>& keepWaiting) {
  if (!Running()) return WorkerWait::Ended;
  Process& process = *process_;
  // The length, then the message read straight into `message`: no byte past it is taken, so
  // nothing waits on this side between calls.
  uint32_t length = 0;
  bool haveLength = false;
  size_t had = 0;  // of the part being read
  for (;;) {
    uint8_t* part = haveLength ? message.data() : reinterpret_cast<uint8_t*>(&length);
    const size_t size = haveLength ? message.size() : sizeof length;
    if (had == size) {
      if (haveLength) return WorkerWait::Message;
      if (length > kLargestWorkerMessage) {  // the framing is broken
        process.End();
        return WorkerWait::Ended;
      }
      message.resize(length);
      haveLength = true;
      had = 0;
      continue;
    }
    const ssize_t count = ::recv(process.channel, part + had, size - had, MSG_DONTWAIT);
    if (count > 0) {
      had += static_cast<size_t>(count);
      continue;
    }
    if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      process.End();
      return WorkerWait::Ended;
    }
    if (!keepWaiting()) {
      process.End();
      return WorkerWait::Stopped;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      process.End();
      return WorkerWait::TimedOut;
    }
    const auto wait = std::min<std::chrono::steady_clock::duration>(deadline - now, kAskEvery);
    pollfd channel{process.channel, POLLIN, 0};
    ::poll(&channel, 1,
           static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
  }
}

void WorkerProcess::LimitGrowth(uint64_t bytes) {
  if (!Running()) return;
  rlimit limit{};
  if (::prlimit(process_->pid, RLIMIT_AS, nullptr, &limit) != 0) return;
  const uint64_t held = AddressSpaceOf(process_->pid);
  if (held == 0) return;
  const uint64_t wanted = held + bytes;
  limit.rlim_cur =
      limit.rlim_max == RLIM_INFINITY ? wanted : std::min<uint64_t>(wanted, limit.rlim_max);
  ::prlimit(process_->pid, RLIMIT_AS, &limit, nullptr);
}

void WorkerProcess::Kill() {
  if (process_) process_->End();
  process_.reset();
}

}  // namespace quillane
