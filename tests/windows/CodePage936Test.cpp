// The system's code page 936 (MultiByteToWideChar) against ICU's windows-936, which the Linux
// build uses, over every single- and double-byte code. Where they differ is listed here and
// in the README: under Wine 8 the single byte FF has no character, where ICU (like Windows'
// own table) gives the private-use U+F8F5.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "CodePage.h"
#include "IcuCodePage936.h"

namespace quillane {
namespace {

std::string Bytes(unsigned code) {
  if (code < 0x100) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

unsigned Code(const std::string& bytes) {
  unsigned code = 0;
  for (const char byte : bytes) code = code << 8 | static_cast<unsigned char>(byte);
  return code;
}

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

std::string Units(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) {
    if (!out.empty()) out += ' ';
    out += Hex(unit);
  }
  return out;
}

TEST(CodePage936, DecodesEveryCodeAsIcuDoes) {
  CodePageConverter system(kAnsiCodePage);
  std::vector<std::string> differences;
  size_t codes = 0;
  for (const IcuDecoding& icu : IcuCodePage936()) {
    std::u16string expected(1, icu.first);
    if (icu.second != 0) expected.push_back(icu.second);
    const std::u16string decoded = system.Decode(Bytes(icu.code));
    if (decoded != expected)
      differences.push_back(Hex(icu.code) + ": " + Units(decoded) + ", ICU " + Units(expected));
    ++codes;
  }
  EXPECT_EQ(codes, 256u + 126u * 191u);
  EXPECT_THAT(differences, ::testing::ElementsAre("00FF: FFFD, ICU F8F5"));
}

TEST(CodePage936, EncodesEveryCharacterAsIcuDoes) {
  CodePageConverter system(kAnsiCodePage);
  const std::span<const IcuEncoding> icu = IcuCodePage936Encodings();
  std::vector<std::string> differences;
  size_t next = 0;
  for (unsigned c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::optional<std::string> expected;
    if (next < icu.size() && icu[next].character == c) expected = Bytes(icu[next++].code);
    const std::optional<std::string> encoded =
        system.EncodeExactly(std::u16string(1, static_cast<char16_t>(c)));
    if (encoded != expected)
      differences.push_back(Hex(c) + ": " + (encoded ? Hex(Code(*encoded)) : "none") + ", ICU " +
                            (expected ? Hex(Code(*expected)) : "none"));
  }
  EXPECT_GT(icu.size(), 21000u);
  EXPECT_THAT(differences, ::testing::ElementsAre());
}

}  // namespace
}  // namespace quillane
