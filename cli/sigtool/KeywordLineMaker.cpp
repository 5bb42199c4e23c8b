/*
 * Encrypts one keyword into one line of the keyword file and proves the line before handing it
 * out. The keyword goes from UTF-8 to UTF-16, through the character checks, to code page 936 bytes
 * and then into the encrypted line. The pass phrase is encoded once, at construction, and the same
 * bytes serve to encrypt and to read back.
 */
#include "KeywordLineMaker.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "KeywordLineEncryption.h"
#include "SignatureFile.h"
#include "SigtoolError.h"
#include "UnicodeData.h"
#include "Utf.h"
#include "Utf16Units.h"

namespace quillane {
namespace {

std::string CodePointName(char32_t codePoint) {
  // U+, at most eight hex digits and the terminator take 11 bytes, so 16 always suffice.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

// Why the keyword file could not keep `text`, or nothing when no character is to blame.
std::optional<std::string> UnkeepableCharacter(std::u16string_view text) {
  // No step in the loop header: NextCodePoint itself moves i past the code point it returns.
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c == u'\r') return "keyword holds a carriage return, which would split it in two";
    if (c == u'\0') return "keyword holds NUL, which would end it early";
    if (IsDefaultIgnorable(c))
      return "keyword holds the invisible character " + CodePointName(c) + ", which would be lost";
  }
  return std::nullopt;
}

}  // namespace

// ansi_ must stay declared before passBytes_, whose initializer uses it.
KeywordLineMaker::KeywordLineMaker(std::u16string_view passPhrase)
    : ansi_(kAnsiCodePage), passBytes_(ansi_.Encode(passPhrase)) {}

std::string KeywordLineMaker::LineFor(const PlainKeyword& keyword, const std::string& listPath) {
  const std::string where = listPath + ":" + std::to_string(keyword.lineNumber) + ": ";
  if (!IsValidUtf8(keyword.text)) throw SigtoolError(where + "keyword is not valid UTF-8");
  const std::u16string text = Utf8ToUtf16(keyword.text);
  if (const std::optional<std::string> reason = UnkeepableCharacter(text))
    throw SigtoolError(where + *reason);
  const std::optional<std::string> bytes = ansi_.EncodeExactly(text);
  if (!bytes) throw SigtoolError(where + "keyword has a character code page 936 lacks");

  // The last word: the line read back by the loader's own rules gives the keyword itself.
  std::string line = EncryptKeywordLine(*bytes, passBytes_);
  // The vector holds exactly one entry, so a keyword that came back in two pieces fails here too.
  if (EntriesOfLine(line, passBytes_, ansi_) != std::vector<std::u16string>{text})
    throw SigtoolError(where + "keyword would not load back as written");
  return line;
}

}  // namespace quillane
