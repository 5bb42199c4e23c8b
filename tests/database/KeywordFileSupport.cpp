/*
 * Builds the inputs for the keyword tests: hex lines from UTF-16 keywords, whole files in a chosen
 * encoding, and lists read from fixtures.
 */
#include "KeywordFileSupport.h"

#include <fstream>
#include <stdexcept>

#include "CodePage.h"
#include "KeywordLineEncryption.h"

namespace quillane::testing {

std::string LineFor(std::u16string_view keyword, std::u16string_view passPhrase) {
  CodePageConverter ansi(kAnsiCodePage);
  // Both keyword and phrase become code page bytes first, because the cipher and the key folding
  // work on bytes.
  return EncryptKeywordLine(ansi.Encode(keyword), ansi.Encode(passPhrase));
}

std::string EncodeFile(std::u16string_view text, FileEncoding encoding) {
  switch (encoding) {
    case FileEncoding::Utf8Mark:
      return "\xEF\xBB\xBF" + CodePageConverter("UTF-8").Encode(text);
    case FileEncoding::Utf16LeMark:
      return "\xFF\xFE" + CodePageConverter("UTF-16LE").Encode(text);
    case FileEncoding::Utf16BeMark:
      return "\xFE\xFF" + CodePageConverter("UTF-16BE").Encode(text);
    case FileEncoding::NoMark:
      return CodePageConverter(kAnsiCodePage).Encode(text);
  }
  throw std::invalid_argument("encoding");
}

std::vector<std::string> ReadListLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // getline leaves the CR of a CR LF ending; dropping it first lets a line holding only CR count
    // as blank.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace quillane::testing
