#include "CaseMapping.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <array>

namespace quillane {
namespace {

// One lookup per unit on the hot path instead of a call into ICU.
using UnitTable = std::array<char16_t, 0x10000>;

const UnitTable& LowerTable() {
  static const UnitTable table = [] {
    UnitTable t{};
    for (char32_t c = 0; c < 0x10000; ++c) {
      const UChar32 lower = u_tolower(static_cast<UChar32>(c));
      const bool keepsLength = lower < 0x10000 && !U16_IS_SURROGATE(lower);
      t[c] = static_cast<char16_t>(U16_IS_SURROGATE(c) || !keepsLength ? c : lower);
    }
    return t;
  }();
  return table;
}

}  // namespace

char16_t LowerCaseUnit(char16_t unit) { return LowerTable()[unit]; }

void LowerCaseInPlace(std::span<char16_t> text) {
  const UnitTable& table = LowerTable();
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t unit = text[i];
    if (!U16_IS_LEAD(unit) || i + 1 == n || !U16_IS_TRAIL(text[i + 1])) {
      text[i] = table[unit];
      continue;
    }
    const UChar32 lower = u_tolower(U16_GET_SUPPLEMENTARY(unit, text[i + 1]));
    if (U_IS_SUPPLEMENTARY(lower)) {
      text[i] = U16_LEAD(lower);
      text[i + 1] = U16_TRAIL(lower);
    }
    ++i;
  }
}

}  // namespace quillane
