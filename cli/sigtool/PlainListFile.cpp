/*
 * Reads a plain list into memory block by block, checking line lengths as the blocks arrive. Each
 * block is appended to the text first and then shown to the guard, so a runaway line stops the
 * reading within the block that exceeds the limit. Failures to open or read and overlong lines all
 * leave as SigtoolError.
 */
#include "PlainListFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "KeywordList.h"
#include "ReadableFile.h"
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

  // Both counters last from call to call, so a line split between two blocks is still measured
  // whole.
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
  // A reference, so the path must outlive the guard.
  const std::string& path_;
  std::size_t lineNumber_ = 1;
  std::size_t lineLength_ = 0;
};

}  // namespace

std::string ReadPlainListFile(const std::string& path) {
  ReadableFile file(path);
  if (file.OpenError() != 0) ThrowCannotRead(path, file.OpenError());
  if (!file.IsRegularFile()) throw SigtoolError("cannot read " + path + ": not a regular file");

  std::string text;
  LineLengthGuard guard(path);
  for (;;) {
    const std::size_t start = text.size();
    text.resize(start + kReadSize);
    const long long count = file.Read(text.data() + start, kReadSize);
    if (count < 0) ThrowCannotRead(path, errno);
    // Cuts off the part of the block that was not filled; at the end of the file count is 0 and
    // the whole spare block goes.
    text.resize(start + static_cast<std::size_t>(count));
    if (count == 0) return text;
    guard.Check(std::string_view(text).substr(start));
  }
}

}  // namespace quillane
