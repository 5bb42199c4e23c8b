#include "CaseMapping.h"

#include <array>

#include "UnicodeData.h"
#include "Utf16Units.h"

namespace quillane {
namespace {

// One lookup per unit on the hot path instead of a call into the character data.
using UnitTable = std::array<char16_t, 0x10000>;

const UnitTable& LowerTable() {
  static const UnitTable table = [] {
    UnitTable t{};
    for (char32_t c = 0; c < 0x10000; ++c) {
      const char32_t lower = SimpleLowerCase(c);
      const bool keepsLength = lower < 0x10000 && !IsSurrogate(lower);
      t[c] = static_cast<char16_t>(IsSurrogate(c) || !keepsLength ? c : lower);
    }
    return t;
  }();
  return table;
}

}  // namespace

char16_t LowerCaseUnit(char16_t unit) { return LowerTable()[unit]; }

void LowerCaseInPlace(std::span<char16_t> text) {
  const UnitTable& table = LowerTable();
  MapCodePointsInPlace(
      text, [&table](char16_t unit) { return table[unit]; }, SimpleLowerCase);
}

}  // namespace quillane
