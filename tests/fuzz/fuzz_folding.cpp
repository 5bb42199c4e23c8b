// The two foldings of a path, ToSimplifiedChinese and LowerCaseInPlace, on any UTF-16 text:
// the length stays, every unit keeps its kind (ordinary, lead or trail surrogate), a lone
// surrogate stays as it is, ASCII behaves as ASCII, and each works character by character,
// so folding two halves cut between characters gives the folding of the whole.
//
// Input: one byte that picks where to cut, then the text as UTF-16 LE.

#include <unicode/utf16.h>

#include "CaseMapping.h"
#include "FuzzSupport.h"
#include "Unit_Tolvane_Function.h"

namespace {

enum class Kind { Ordinary, Lead, Trail };

Kind KindOf(char16_t unit) {
  if (U16_IS_LEAD(unit)) return Kind::Lead;
  if (U16_IS_TRAIL(unit)) return Kind::Trail;
  return Kind::Ordinary;
}

bool Paired(std::u16string_view text, size_t i) {
  return (U16_IS_LEAD(text[i]) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) ||
         (U16_IS_TRAIL(text[i]) && i > 0 && U16_IS_LEAD(text[i - 1]));
}

void CheckShape(std::u16string_view before, std::u16string_view after) {
  FUZZ_CHECK(after.size() == before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    FUZZ_CHECK(KindOf(after[i]) == KindOf(before[i]));
    if (KindOf(before[i]) != Kind::Ordinary && !Paired(before, i))
      FUZZ_CHECK(after[i] == before[i]);
  }
}

std::u16string Lowered(std::u16string text) {
  quillane::LowerCaseInPlace(text);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillane;
  if (size == 0) return 0;
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  size_t cut = data[0] % (text.size() + 1);
  if (cut > 0 && cut < text.size() && U16_IS_LEAD(text[cut - 1]) && U16_IS_TRAIL(text[cut]))
    --cut;  // never between the halves of a pair
  const std::u16string_view head = std::u16string_view(text).substr(0, cut);
  const std::u16string_view tail = std::u16string_view(text).substr(cut);

  const std::u16string simplified = ToSimplifiedChinese(text);
  CheckShape(text, simplified);
  FUZZ_CHECK(simplified == ToSimplifiedChinese(head) + ToSimplifiedChinese(tail));

  const std::u16string lowered = Lowered(text);
  CheckShape(text, lowered);
  FUZZ_CHECK(lowered == Lowered(std::u16string(head)) + Lowered(std::u16string(tail)));
  FUZZ_CHECK(Lowered(lowered) == lowered);  // lower case has no lower case of its own
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      FUZZ_CHECK(simplified[i] == unit);
      FUZZ_CHECK(lowered[i] == (unit >= u'A' && unit <= u'Z' ? unit + 32 : unit));
    }
    // Outside pairs the text and the one-unit form agree.
    if (!Paired(text, i)) FUZZ_CHECK(lowered[i] == LowerCaseUnit(unit));
  }
  return 0;
}
