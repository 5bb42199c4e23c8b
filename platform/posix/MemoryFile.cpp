/*
 * Collects bytes in an anonymous in-memory file and hands it on as a ReadableFile. The first
 * failure stays in error_, which stops later Append calls from writing and makes Finish return a
 * file that is not open.
 */
#include "MemoryFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quillane {

MemoryFileWriter::MemoryFileWriter()
    : fd_(memfd_create("quillane-entry", MFD_CLOEXEC | MFD_ALLOW_SEALING)) {
  if (fd_ < 0) error_ = errno;
}

MemoryFileWriter::~MemoryFileWriter() {
  if (fd_ >= 0) close(fd_);
}

bool MemoryFileWriter::Append(std::span<const uint8_t> bytes) {
  while (error_ == 0 && !bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return error_ == 0;
}

ReadableFile MemoryFileWriter::Finish() {
  // Sealed, so that the worker it is handed to cannot change what this side reads after it.
  if (error_ == 0 &&
      fcntl(fd_, F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE) != 0)
    error_ = errno;
  // Writing left the offset at the end; a reader must start at byte 0.
  if (error_ == 0 && lseek(fd_, 0, SEEK_SET) != 0) error_ = errno;
  if (error_ != 0) {
    // Adopt takes the reason for a negative descriptor from errno.
    errno = error_;
    return ReadableFile::Adopt(-1);
  }
  return ReadableFile::Adopt(std::exchange(fd_, -1));
}

}  // namespace quillane
