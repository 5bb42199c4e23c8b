/*
 * Owns a descriptor opened for reading, with the facts fstat gave about it. Both opening
 * constructors and Adopt end in Examine, which records either an error or the file's type, size
 * and stamp. Those facts are taken once and not refreshed by later reads. Moving passes on
 * descriptor and facts together, so one object closes it.
 */
#include "ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quillane {
namespace {

// O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

int OpenAt(int at, const char* name) {
  for (;;) {
    const int fd = ::openat(at, name, kOpenFlags);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

}  // namespace

ReadableFile::ReadableFile(const std::string& path) : fd_(OpenAt(AT_FDCWD, path.c_str())) {
  Examine();
}

ReadableFile::ReadableFile(const FolderHandle& folder, const char* name)
    : fd_(OpenAt(folder.Descriptor(), name)) {
  Examine();
}

ReadableFile ReadableFile::Adopt(int descriptor) {
  ReadableFile file;
  file.fd_ = descriptor;
  file.Examine();
  return file;
}

// Must directly follow the open, as errno still holds its failure.
void ReadableFile::Examine() {
  if (fd_ < 0) {
    openError_ = errno;
    return;
  }
  struct stat st {};
  if (fstat(fd_, &st) != 0) {
    openError_ = errno;
    return;
  }
  openError_ = 0;
  regular_ = S_ISREG(st.st_mode);
  size_ = static_cast<uint64_t>(st.st_size);
  // The time is in nanoseconds: 2 s and 5 ns give 2'000'000'005.
  stamp_ = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), size_,
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

ReadableFile::~ReadableFile() { Close(); }

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      openError_(std::exchange(other.openError_, EBADF)),
      regular_(std::exchange(other.regular_, false)),
      size_(std::exchange(other.size_, 0)),
      stamp_(std::exchange(other.stamp_, FileStamp{})) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
  // Without this check a self-move would close the descriptor it is about to keep.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    openError_ = std::exchange(other.openError_, EBADF);
    regular_ = std::exchange(other.regular_, false);
    size_ = std::exchange(other.size_, 0);
    stamp_ = std::exchange(other.stamp_, FileStamp{});
  }
  return *this;
}

void ReadableFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

long long ReadableFile::Read(char* buffer, size_t size) {
  for (;;) {
    const ssize_t count = ::read(fd_, buffer, size);
    if (count >= 0 || errno != EINTR) return count;
  }
}

// pread leaves the offset that Read advances untouched, so the two can be mixed.
long long ReadableFile::ReadAt(uint64_t offset, char* buffer, size_t size) const {
  for (;;) {
    const ssize_t count = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
    if (count >= 0 || errno != EINTR) return count;
  }
}

}  // namespace quillane
