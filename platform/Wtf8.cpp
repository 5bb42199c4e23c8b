/*
 * Both directions split the text at unpaired surrogates: the well-formed runs between them go
 * through the plain UTF conversions, which would turn a surrogate into U+FFFD, while each
 * surrogate is converted here by hand. In both loops `start` marks where the pending run begins,
 * and the call after the loop writes the last one.
 */
#include "Wtf8.h"

#include "Utf.h"
#include "Utf16Units.h"

namespace quillane {
namespace {

constexpr uint8_t Byte(std::string_view bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }

constexpr bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The surrogate at `i` encoded as UTF-8 would encode its code point (ED A0..BF 80..BF), or 0.
char16_t EncodedSurrogateAt(std::string_view bytes, size_t i) {
  if (i + 3 > bytes.size() || Byte(bytes, i) != 0xED) return 0;
  const uint8_t second = Byte(bytes, i + 1);
  const uint8_t third = Byte(bytes, i + 2);
  if (second < 0xA0 || second > 0xBF || !IsContinuation(third)) return 0;
  // ED A0 80 gives 0xD000 | 0x20 << 6 | 0 = 0xD800, and ED BF BF gives 0xDFFF.
  return static_cast<char16_t>(0xD000 | ((second & 0x3F) << 6) | (third & 0x3F));
}

}  // namespace

std::string Wtf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  size_t start = 0;  // of the well-formed run not yet written
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    const char32_t c = NextCodePoint(text, i);
    // A well-formed pair comes back as one code point of 0x10000 or more, so it stays in the run.
    if (!IsSurrogate(c)) continue;
    out += Utf16ToUtf8(text.substr(start, at - start));
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    start = i;
  }
  out += Utf16ToUtf8(text.substr(start));
  return out;
}

std::u16string Utf16FromWtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t start = 0;  // of the UTF-8 run not yet decoded
  for (size_t i = 0; i < bytes.size();) {
    const char16_t surrogate = EncodedSurrogateAt(bytes, i);
    if (surrogate == 0) {
      // Stepping by single bytes cannot match inside a well-formed character, since ED is not a
      // continuation byte.
      ++i;
      continue;
    }
    AppendUtf8AsUtf16(bytes.substr(start, i - start), out);
    out.push_back(surrogate);
    i += 3;
    start = i;
  }
  AppendUtf8AsUtf16(bytes.substr(start), out);
  return out;
}

}  // namespace quillane
