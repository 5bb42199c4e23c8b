#include "TerminalEscape.h"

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
    else
      out += sequence;
  }
}

}  // namespace quillane
