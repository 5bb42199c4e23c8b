#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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

// Maps each code point of `text` in place without changing its length: a unit that is not
// half of a well-formed pair through `mapUnit`, the code point of a pair through `mapPair`,
// whose result is written back only when it also takes two units.
template <typename UnitMap, typename PairMap>
void MapCodePointsInPlace(std::span<char16_t> text, const UnitMap& mapUnit,
                          const PairMap& mapPair) {
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t unit = text[i];
    if (!IsLeadSurrogate(unit) || i + 1 == n || !IsTrailSurrogate(text[i + 1])) {
      text[i] = mapUnit(unit);
      continue;
    }
    const char32_t mapped = mapPair(CodePointOfPair(unit, text[i + 1]));
    if (mapped >= 0x10000) {
      text[i] = LeadSurrogateOf(mapped);
      text[i + 1] = TrailSurrogateOf(mapped);
    }
    ++i;
  }
}

}  // namespace quillane
