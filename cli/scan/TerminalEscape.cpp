#include "TerminalEscape.h"

#include <cstdio>

#include "UnicodeData.h"
#include "Utf.h"

namespace quillane {
namespace {

void AppendHexEscapes(std::string_view bytes, std::string& out) {
  constexpr char kDigits[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
  }
}

std::string_view NamedEscape(char32_t c) {
  switch (c) {
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
    case 0x1B:
      return "\\e";
    case '\\':
      return "\\\\";
    default:
      return {};
  }
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Characters that make a name show as another: the default-ignorable ones (bidirectional
// controls, zero-width and other invisible format characters, fillers, variation selectors,
// tags) are drawn as nothing or reorder what follows them; the line and paragraph separators
// and the interlinear annotation characters hide where a name differs.
bool HidesOrReorders(char32_t c) {
  return IsDefaultIgnorable(c) || c == 0x2028 || c == 0x2029 || (c >= 0xFFF9 && c <= 0xFFFB);
}

void AppendCodePointEscape(char32_t c, std::string& out) {
  char text[16];
  std::snprintf(text, sizeof text, "\\u{%04X}", static_cast<unsigned>(c));
  out += text;
}

}  // namespace

void AppendEscapedForTerminal(std::string_view bytes, std::string& out) {
  while (!bytes.empty()) {
    char32_t c = 0;
    const size_t length = DecodeUtf8(bytes, c);
    if (length == 0) {
      AppendHexEscapes(bytes.substr(0, 1), out);
      bytes.remove_prefix(1);
      continue;
    }
    const std::string_view sequence = bytes.substr(0, length);
    bytes.remove_prefix(length);
    if (const std::string_view named = NamedEscape(c); !named.empty())
      out += named;
    else if (IsControl(c))
      AppendHexEscapes(sequence, out);
    else if (HidesOrReorders(c))
      AppendCodePointEscape(c, out);
    else
      out += sequence;
  }
}

}  // namespace quillane
