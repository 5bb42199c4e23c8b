#include "FolderHandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quillane {
namespace {

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

// A signal that interrupts an open (on a network or FUSE file system) is no answer about the
// folder: the walk reads a stop request between its steps.
int OpenAt(int at, const char* name, int flags) {
  for (;;) {
    const int fd = ::openat(at, name, flags);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

OpenedFolder Opened(int fd) {
  OpenedFolder folder;
  if (fd < 0) {
    folder.error = errno;
    return folder;
  }
  folder.handle = FolderHandle(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    folder.error = errno;
    folder.handle.Close();
    return folder;
  }
  folder.identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return folder;
}

}  // namespace

void FolderHandle::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

OpenedFolder OpenFolder(const std::string& path) {
  if (path.empty()) {
    OpenedFolder none;
    none.error = ENOENT;
    return none;
  }
  OpenedFolder folder = Opened(OpenAt(AT_FDCWD, path.c_str(), kOpenFlags));
  if (folder.error != ENAMETOOLONG && folder.error != ELOOP) return folder;
  // Too long to hand over whole, or through more links than one look-up follows (40 on
  // Linux): one name at a time, each from the folder before it, as the walk reached it. A
  // real link loop still fails here, at the name that loops.
  int at = OpenAt(AT_FDCWD, path[0] == '/' ? "/" : ".", kOpenFlags);
  for (size_t start = 0; at >= 0 && start < path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    const int next = OpenAt(at, name.c_str(), kOpenFlags);
    const int error = errno;
    ::close(at);
    at = next;
    errno = error;
  }
  return Opened(at);
}

OpenedFolder OpenSubfolder(const FolderHandle& parent, const char* name, bool followLink) {
  return Opened(
      OpenAt(parent.Descriptor(), name, followLink ? kOpenFlags : kOpenFlags | O_NOFOLLOW));
}

std::optional<FolderIdentity> IdentityOf(const FolderHandle& parent, const char* name) {
  struct stat st {};
  if (fstatat(parent.Descriptor(), name, &st, 0) != 0) return std::nullopt;
  return FolderIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool HoldsNoUserFiles(const FolderHandle& folder) {
  struct statfs fs {};
  if (fstatfs(folder.Descriptor(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case BINFMTFS_MAGIC:
    case NSFS_MAGIC:
    case 0x62656570:  // configfs
    case 0x65735543:  // fusectl
    case 0x19800202:  // mqueue
    case 0x67596969:  // rpc_pipefs
    case 0x6e667364:  // nfsd
      return true;
    default:
      return false;
  }
}

namespace {

// The fewest handles a walk holds: the folder it started from and the one it lists. Opening a
// folder, or reopening one from an ancestor, briefly takes two more.
constexpr size_t kLeastBudget = 2;
constexpr size_t kHandlesWhileOpening = 2;

size_t OpenDescriptors() {
  DIR* open = opendir("/proc/self/fd");
  if (open == nullptr) return 16;  // no /proc: what a program and its libraries usually hold
  size_t count = 0;
  while (const dirent* entry = readdir(open)) count += entry->d_name[0] != '.';
  closedir(open);
  return count - 1;  // the listing's own
}

// Descriptors the process may still open.
size_t DescriptorsLeft() {
  rlimit limit{};
  rlim_t available = 1024;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    available = limit.rlim_cur;
  const size_t open = OpenDescriptors();
  return available > open ? static_cast<size_t>(available) - open : 0;
}

}  // namespace

size_t FolderHandleBudget(size_t walks) {
  // A quarter of what is left, for the program's other files and its libraries.
  const size_t share = DescriptorsLeft() / 4;
  return std::clamp<size_t>(share / std::max<size_t>(walks, 1), kLeastBudget, 256);
}

size_t ConcurrentWalksAllowed() {
  // One handle more for a folder waiting to be handed from one walk to another.
  const size_t left = DescriptorsLeft();
  return std::max<size_t>(1, (left > 0 ? left - 1 : 0) / (kLeastBudget + kHandlesWhileOpening));
}

}  // namespace quillane
