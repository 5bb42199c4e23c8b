#include "FileMasks.h"

#include "GlobMatch.h"

namespace quillane {
namespace {

constexpr char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

bool EqualIgnoringAsciiCase(char16_t a, char16_t b) { return LowerAscii(a) == LowerAscii(b); }

// "*tail" with no other wildcard matches exactly the paths that end in tail: the usual mask,
// tested on every directory entry, so it skips the general matcher.
bool IsStarThenLiteral(std::u16string_view mask) {
  return !mask.empty() && mask[0] == u'*' && mask.find_first_of(u"*?", 1) == mask.npos;
}

bool EndsWithIgnoringAsciiCase(std::u16string_view path, std::u16string_view tail) {
  if (path.size() < tail.size()) return false;
  const std::u16string_view end = path.substr(path.size() - tail.size());
  for (size_t i = 0; i < tail.size(); ++i)
    if (!EqualIgnoringAsciiCase(end[i], tail[i])) return false;
  return true;
}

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
  for (const std::u16string& mask : masks) {
    const bool matches = IsStarThenLiteral(mask)
                             ? EndsWithIgnoringAsciiCase(path, std::u16string_view(mask).substr(1))
                             : GlobMatch(path, mask, EqualIgnoringAsciiCase);
    if (matches) return true;
  }
  return false;
}

}  // namespace quillane
