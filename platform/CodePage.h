#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// The stand-in for the Windows ANSI code page: code page 936 (GBK), the code page of the
// program's language, so keyword files made on a Chinese-language Windows read the same here.
inline constexpr const char* kAnsiCodePage = "windows-936";

// Conversion between UTF-16 and one code page: through ICU on Linux, through
// MultiByteToWideChar and WideCharToMultiByte on Windows (which knows code page 936 and the
// Unicode forms "UTF-8", "UTF-16LE" and "UTF-16BE" by the names used here).
class CodePageConverter {
 public:
  // Throws std::runtime_error when the system does not know the code page.
  explicit CodePageConverter(const char* codePageName);
  ~CodePageConverter();
  CodePageConverter(const CodePageConverter&) = delete;
  CodePageConverter& operator=(const CodePageConverter&) = delete;

  // Decodes the next piece of a byte stream onto `out`. A character cut at the end of the
  // piece is completed by the next call; `last` ends the stream. Ill-formed bytes become
  // U+FFFD.
  void DecodePiece(std::string_view bytes, bool last, std::u16string& out);

  // Whole texts. Decode substitutes U+FFFD; Encode writes the code page's substitute
  // character for a character the code page lacks.
  std::u16string Decode(std::string_view bytes);
  std::string Encode(std::u16string_view text);

  // The bytes of `text`, or nothing when some character has no exact form in the code page.
  std::optional<std::string> EncodeExactly(std::u16string_view text);

 private:
  struct State;  // the system's converter and what it holds between pieces
  State* state_;
};

}  // namespace quillane
