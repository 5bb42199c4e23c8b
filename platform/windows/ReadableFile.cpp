#include "ReadableFile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "WideText.h"

namespace quillane {

ReadableFile::ReadableFile(const std::string& path)
    : fd_(_wopen(WideFromWtf8(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT)) {
  if (fd_ < 0) {
    openError_ = errno;
    return;
  }
  struct _stat64 st {};
  if (_fstat64(fd_, &st) != 0) {
    openError_ = errno;
    return;
  }
  regular_ = (st.st_mode & _S_IFMT) == _S_IFREG;
}

ReadableFile::~ReadableFile() {
  if (fd_ >= 0) _close(fd_);
}

long long ReadableFile::Read(char* buffer, size_t size) {
  return _read(fd_, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

}  // namespace quillane
