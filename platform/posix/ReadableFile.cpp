#include "ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quillane {

ReadableFile::ReadableFile(const std::string& path)
    : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
  if (fd_ < 0) {
    openError_ = errno;
    return;
  }
  struct stat st {};
  if (fstat(fd_, &st) != 0) {
    openError_ = errno;
    return;
  }
  regular_ = S_ISREG(st.st_mode);
}

ReadableFile::~ReadableFile() {
  if (fd_ >= 0) close(fd_);
}

long long ReadableFile::Read(char* buffer, size_t size) {
  for (;;) {
    const ssize_t count = read(fd_, buffer, size);
    if (count >= 0 || errno != EINTR) return count;
  }
}

}  // namespace quillane
