#include "OutputStream.h"

#include <cerrno>

#include "Terminal.h"

namespace quillane {
namespace {

constexpr size_t kBlockSize = 64 * 1024;

}  // namespace

OutputStream::OutputStream(int fd, bool lineBuffered) : fd_(fd), lineBuffered_(lineBuffered) {
  buffer_.reserve(kBlockSize + 4096);
}

void OutputStream::EndLine() {
  buffer_.push_back('\n');
  if (lineBuffered_ || buffer_.size() >= kBlockSize) Flush();
}

void OutputStream::Flush() {
  size_t done = 0;
  while (error_ == 0 && done < buffer_.size()) {
    const long long written = WriteText(fd_, std::string_view(buffer_).substr(done));
    if (written >= 0)
      done += static_cast<size_t>(written);
    else
      error_ = errno;
  }
  buffer_.clear();
}

bool OutputStream::ReaderGone() const { return error_ == EPIPE; }

}  // namespace quillane
