#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillane {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
constexpr bool IsLeadSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsTrailSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

constexpr char16_t LeadSurrogateOf(char32_t c) { return static_cast<char16_t>(0xD7C0 + (c >> 10)); }
constexpr char16_t TrailSurrogateOf(char32_t c) {
  return static_cast<char16_t>(0xDC00 | (c & 0x3FF));
}
constexpr char32_t CodePointOfPair(char16_t lead, char16_t trail) {
  return (static_cast<char32_t>(lead) << 10) + trail - ((0xD800u << 10) + 0xDC00u - 0x10000u);
}

// The code point at `index`, which moves past it; an unpaired surrogate comes back as itself.
constexpr char32_t NextCodePoint(std::u16string_view text, size_t& index) {
  const char16_t unit = text[index++];
  if (IsLeadSurrogate(unit) && index < text.size() && IsTrailSurrogate(text[index]))
    return CodePointOfPair(unit, text[index++]);
  return unit;
}

}  // namespace quillane
