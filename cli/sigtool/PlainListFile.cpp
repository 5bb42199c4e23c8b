#include "PlainListFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "KeywordList.h"
#include "SigtoolError.h"

namespace quillane {
namespace {

constexpr std::size_t kReadSize = 64 * 1024;

[[noreturn]] void ThrowCannotRead(const std::string& path, int error) {
  throw SigtoolError("cannot read " + path + ": " + std::strerror(error));
}

// Counts lines and the length of the open one as the bytes arrive.
class LineLengthGuard {
 public:
  explicit LineLengthGuard(const std::string& path) : path_(path) {}

  void Check(std::string_view bytes) {
    for (const char byte : bytes) {
      if (byte == '\n') {
        ++lineNumber_;
        lineLength_ = 0;
      } else if (++lineLength_ > kMaxListLineBytes) {
        throw SigtoolError(path_ + ":" + std::to_string(lineNumber_) + ": line is longer than " +
                           std::to_string(kMaxListLineBytes) + " bytes");
      }
    }
  }

 private:
  const std::string& path_;
  std::size_t lineNumber_ = 1;
  std::size_t lineLength_ = 0;
};

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  ~ReadOnlyFile() {
    if (fd_ >= 0) close(fd_);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string ReadPlainListFile(const std::string& path) {
  // Opening a FIFO without O_NONBLOCK waits for a writer; this open never waits.
  const ReadOnlyFile file(path);
  if (file.fd() < 0) ThrowCannotRead(path, errno);
  struct stat st {};
  if (fstat(file.fd(), &st) != 0) ThrowCannotRead(path, errno);
  if (!S_ISREG(st.st_mode)) throw SigtoolError("cannot read " + path + ": not a regular file");

  std::string text;
  LineLengthGuard guard(path);
  for (;;) {
    const std::size_t start = text.size();
    text.resize(start + kReadSize);
    const ssize_t count = read(file.fd(), text.data() + start, kReadSize);
    if (count < 0 && errno == EINTR) {
      text.resize(start);
      continue;
    }
    if (count < 0) ThrowCannotRead(path, errno);
    text.resize(start + static_cast<std::size_t>(count));
    if (count == 0) return text;
    guard.Check(std::string_view(text).substr(start));
  }
}

}  // namespace quillane
