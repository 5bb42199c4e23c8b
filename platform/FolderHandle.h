#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillane {

// Device and inode of a folder: what tells a folder met a second time, through a link or a
// second mount, from a new one.
struct FolderIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FolderIdentity&) const = default;
};

struct FolderIdentityHash {
  size_t operator()(const FolderIdentity& id) const {
    return std::hash<uint64_t>()(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
  }
};

// An open folder, closed when the handle goes away. The descriptor is the system's file
// descriptor on Linux; on Windows, which lists folders by path, the folder's number in the
// process's table of open folders (windows/OpenFolderTable.h).
class FolderHandle {
 public:
  FolderHandle() = default;
  explicit FolderHandle(int fd) : fd_(fd) {}
  FolderHandle(FolderHandle&& other) noexcept : fd_(other.Release()) {}
  FolderHandle& operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.Release();
    }
    return *this;
  }
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  ~FolderHandle() { Close(); }

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  void Close();

 private:
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  int fd_ = -1;
};

// A folder opened for listing, or the system's error number when it could not be.
struct OpenedFolder {
  FolderHandle handle;
  FolderIdentity identity;
  int error = 0;
  explicit operator bool() const { return handle.IsOpen(); }
};

// Opens the folder at `path`, following links, however long the path is and however many
// links it passes through. A file, a missing path and the empty text fail with ENOTDIR or
// ENOENT.
OpenedFolder OpenFolder(const std::string& path);

// Opens the folder `name` inside the open folder `parent`, without resolving any path from the
// root again: no path length limits how deep a walk reaches. A link (on Windows a symbolic link
// or junction) is followed, or with `followLink` false fails with ELOOP or ENOTDIR.
OpenedFolder OpenSubfolder(const FolderHandle& parent, const char* name, bool followLink = true);

// The identity of the folder `name` inside `parent` without opening it (a link followed),
// for a folder that cannot be opened; none when even that fails.
std::optional<FolderIdentity> IdentityOf(const FolderHandle& parent, const char* name);

// True for the kernel's pseudo-file systems (proc, sysfs, cgroup, debugfs and the like): they
// hold no user files, and some of them lead out of themselves or never end.
bool HoldsNoUserFiles(const FolderHandle& folder);

// How many folder handles one walk may hold at once, leaving most of the process's limit to
// the rest of the program; `walks` walks share the limit.
size_t FolderHandleBudget(size_t walks);

// How many walks can run at once, at the least budget each, before the process runs out of
// handles (at least one): more would leave folders unlisted.
size_t ConcurrentWalksAllowed();

}  // namespace quillane
