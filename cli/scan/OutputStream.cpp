/*
 * Collects output in a buffer and writes it out per line or per block, until an error or a stalled
 * reader after a stop ends all writing.
 */
#include "OutputStream.h"

#include <cerrno>
#include <chrono>

#include "StopSignal.h"
#include "Terminal.h"

namespace quillane {
namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr auto kStallAfterStop = std::chrono::seconds(1);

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
  auto lastProgress = std::chrono::steady_clock::now();
  while (error_ == 0 && !gaveUp_ && done < buffer_.size()) {
    const long long written = WriteText(fd_, std::string_view(buffer_).substr(done));
    if (written >= 0) {
      done += static_cast<size_t>(written);
      lastProgress = std::chrono::steady_clock::now();
    } else if (errno != EINTR) {
      error_ = errno;
    } else if (InterruptRequested()) {
      // Reached only when a signal interrupts the write; each write that succeeds restarts the
      // one-second wait.
      gaveUp_ = std::chrono::steady_clock::now() - lastProgress >= kStallAfterStop;
    }
  }
  // Cleared after a failure too, so dropped output does not pile up in memory.
  buffer_.clear();
}

bool OutputStream::ReaderGone() const { return error_ == EPIPE; }

}  // namespace quillane
