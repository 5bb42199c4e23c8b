#include "Unit_Tolvane_Function.h"

#include "SimplifiedChineseMap.h"

namespace quillane {

std::u16string ToSimplifiedChinese(std::u16string_view text) {
  std::u16string folded(text);
  SimplifiedChineseMap::Installed().MapInPlace(folded);
  return folded;
}

}  // namespace quillane
