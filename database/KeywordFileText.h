#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "CodePage.h"
#include "ReadableFile.h"

namespace quillane {

struct TextEncoding {
  const char* codePage;    // ICU converter name
  std::size_t markLength;  // bytes of the byte-order mark, which are not text
  std::size_t unitSize;    // bytes of one code unit: 2 for UTF-16, else 1
};

// From the first bytes of a file: a UTF-8, UTF-16 LE or UTF-16 BE mark, tested in that order;
// without one, the ANSI code page.
TextEncoding DetectEncoding(std::string_view head);

// A keyword file read from start to end and decoded into UTF-16 piece by piece, so memory
// and time stay linear in its size and a caller can stop early. A UTF-16 file of odd length
// ends in half a code unit, which is dropped: it holds no character.
class KeywordFileText {
 public:
  // Throws std::system_error when the file cannot be opened or is not a regular file.
  explicit KeywordFileText(const std::string& path);
  KeywordFileText(const KeywordFileText&) = delete;
  KeywordFileText& operator=(const KeywordFileText&) = delete;

  // Replaces `piece` with the next decoded text; false once the file is used up. Throws
  // std::system_error when reading fails.
  bool NextPiece(std::u16string& piece);

 private:
  // Reads up to one buffer of bytes; false at the end of the file.
  bool ReadBytes(std::string& bytes);

  ReadableFile file_;
  std::optional<CodePageConverter> decoder_;
  std::size_t unitSize_ = 1;
  std::string heldOver_;  // the bytes of a code unit cut at the end of the last read
  bool ended_ = false;
};

}  // namespace quillane
