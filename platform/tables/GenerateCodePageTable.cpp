// quillane-code-page-table OUT: writes how ICU decodes every single- and double-byte code of
// code page 936, and which bytes it gives each BMP character that has an exact form there, as
// C++ source, for the Windows tests that check the system's own conversion against it.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "CodePage.h"

namespace {

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// Each code with the one or two units ICU gives it (the second 0 when there is one).
void AppendCode(std::string& out, quillane::CodePageConverter& icu, const std::string& bytes,
                unsigned code) {
  const std::u16string text = icu.Decode(bytes);
  const unsigned second = text.size() > 1 ? text[1] : 0;
  out += "  {" + Hex(code) + ", " + Hex(text.empty() ? 0 : text[0]) + ", " + Hex(second) + "},\n";
}

// Each BMP character with an exact form, with its one or two bytes as lead * 256 + trail.
void AppendEncodings(std::string& out, quillane::CodePageConverter& icu) {
  out +=
      "std::span<const IcuEncoding> IcuCodePage936Encodings() {\n"
      "  static constexpr IcuEncoding kTable[] = {\n";
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::u16string text(1, static_cast<char16_t>(c));
    const std::optional<std::string> bytes = icu.EncodeExactly(text);
    // ICU drops the default-ignorable characters without a word; they have no form either.
    if (!bytes || bytes->empty()) continue;
    unsigned code = 0;
    for (const char byte : *bytes) code = code << 8 | static_cast<unsigned char>(byte);
    out += "  {" + Hex(c) + ", " + Hex(code) + "},\n";
  }
  out += "  };\n  return kTable;\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillane-code-page-table OUT.cpp\n");
    return 2;
  }
  quillane::CodePageConverter icu(quillane::kAnsiCodePage);
  std::string out =
      "// Made by quillane-code-page-table from ICU at build time; not to be edited.\n"
      "#include \"IcuCodePage936.h\"\n\n"
      "std::span<const IcuDecoding> IcuCodePage936() {\n"
      "  static constexpr IcuDecoding kTable[] = {\n";
  for (unsigned byte = 0; byte < 0x100; ++byte)
    AppendCode(out, icu, std::string(1, static_cast<char>(byte)), byte);
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
      AppendCode(out, icu, {static_cast<char>(lead), static_cast<char>(trail)}, lead << 8 | trail);
  out += "  };\n  return kTable;\n}\n\n";
  AppendEncodings(out, icu);
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out;
  file.close();
  if (!file) {
    std::fprintf(stderr, "quillane-code-page-table: cannot write %s\n", argv[1]);
    return 2;
  }
  return 0;
}
