// The folding of text to Simplified Chinese that every tested path goes through.
#include "Unit_Tolvane_Function.h"

#include "SimplifiedChineseMap.h"

namespace quillane {

std::u16string ToSimplifiedChinese(std::u16string_view text) {
  std::u16string folded;
  AppendSimplifiedChinese(text, folded);
  return folded;
}

void AppendSimplifiedChinese(std::u16string_view text, std::u16string& out) {
  const size_t start = out.size();
  out.append(text);
  SimplifiedChineseMap::Installed().MapInPlace(std::span<char16_t>(out).subspan(start));
}

}  // namespace quillane
