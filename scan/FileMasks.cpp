#include "FileMasks.h"

#include "GlobMatch.h"

namespace quillane {
namespace {

constexpr char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

}  // namespace

std::vector<std::u16string> SplitMasks(std::u16string_view maskText) {
  std::vector<std::u16string> masks;
  size_t start = 0;
  while (start <= maskText.size()) {
    size_t end = maskText.find(u';', start);
    if (end == maskText.npos) end = maskText.size();
    if (end > start) masks.emplace_back(maskText.substr(start, end - start));
    start = end + 1;
  }
  return masks;
}

bool MatchesAnyMask(std::u16string_view path, const std::vector<std::u16string>& masks) {
  const auto equal = [](char16_t a, char16_t b) { return LowerAscii(a) == LowerAscii(b); };
  for (const std::u16string& mask : masks) {
    if (GlobMatch(path, mask, equal)) return true;
  }
  return false;
}

}  // namespace quillane
