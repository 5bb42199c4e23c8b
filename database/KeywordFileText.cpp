#include "KeywordFileText.h"

#include <cerrno>
#include <system_error>

namespace quillane {
namespace {

// The fuzz target of keyword files builds this file with reads of a few dozen bytes, so that
// small inputs have characters, UTF-16 units and CR LF pairs cut between two reads.
#ifndef QUILLANE_KEYWORD_FILE_READ_SIZE
#define QUILLANE_KEYWORD_FILE_READ_SIZE (256 * 1024)
#endif
constexpr std::size_t kReadSize = QUILLANE_KEYWORD_FILE_READ_SIZE;

[[noreturn]] void ThrowSystemError(int error, const char* what) {
  throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

TextEncoding DetectEncoding(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) return {"UTF-8", 3, 1};
  if (head.starts_with("\xFF\xFE")) return {"UTF-16LE", 2, 2};
  if (head.starts_with("\xFE\xFF")) return {"UTF-16BE", 2, 2};
  return {kAnsiCodePage, 0, 1};
}

KeywordFileText::KeywordFileText(const std::string& path) : file_(path) {
  if (file_.OpenError() != 0) ThrowSystemError(file_.OpenError(), "open");
  if (!file_.IsRegularFile()) ThrowSystemError(EINVAL, "fstat");
}

bool KeywordFileText::ReadBytes(std::string& bytes) {
  const std::size_t start = bytes.size();
  bytes.resize(start + kReadSize);
  const long long count = file_.Read(bytes.data() + start, kReadSize);
  if (count < 0) ThrowSystemError(errno, "read");
  bytes.resize(start + static_cast<std::size_t>(count));
  return count > 0;
}

bool KeywordFileText::NextPiece(std::u16string& piece) {
  piece.clear();
  if (ended_) return false;
  std::string bytes = std::move(heldOver_);
  heldOver_.clear();
  bool more = ReadBytes(bytes);
  if (!decoder_) {
    // The mark is at most three bytes; a read may deliver fewer.
    while (more && bytes.size() < 3) more = ReadBytes(bytes);
    const TextEncoding encoding = DetectEncoding(bytes);
    decoder_.emplace(encoding.codePage);
    unitSize_ = encoding.unitSize;
    bytes.erase(0, encoding.markLength);
  }
  ended_ = !more;
  // Whole code units only: the decoder would turn a cut one at the very end into U+FFFD.
  const std::size_t cut = bytes.size() % unitSize_;
  if (!ended_) heldOver_.assign(bytes, bytes.size() - cut, cut);
  bytes.resize(bytes.size() - cut);
  decoder_->DecodePiece(bytes, ended_, piece);
  return !piece.empty() || !ended_;
}

}  // namespace quillane
