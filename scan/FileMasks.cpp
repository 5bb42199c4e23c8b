#include "FileMasks.h"

#include <algorithm>
#include <optional>

#include "FolderScan.h"
#include "GlobMatch.h"

namespace quillane {
namespace {

template <typename Unit>
constexpr Unit LowerAscii(Unit c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Unit>(c + ('a' - 'A')) : c;
}

bool EqualIgnoringAsciiCase(char16_t a, char16_t b) { return LowerAscii(a) == LowerAscii(b); }

// "*tail" with no other wildcard matches exactly the paths that end in tail: the usual mask,
// tested on every directory entry, so it skips the general matcher.
bool IsStarThenLiteral(std::u16string_view mask) {
  return !mask.empty() && mask[0] == u'*' && mask.find_first_of(u"*?", 1) == mask.npos;
}

template <typename Unit>
bool EndsWithIgnoringAsciiCase(std::basic_string_view<Unit> path,
                               std::basic_string_view<Unit> tail) {
  if (path.size() < tail.size()) return false;
  const std::basic_string_view<Unit> end = path.substr(path.size() - tail.size());
  for (size_t i = tail.size(); i-- > 0;)  // the last units differ most often
    if (LowerAscii(end[i]) != LowerAscii(tail[i])) return false;
  return true;
}

bool MatchesMask(std::u16string_view path, std::u16string_view mask, bool starThenLiteral) {
  return starThenLiteral ? EndsWithIgnoringAsciiCase(path, mask.substr(1))
                         : GlobMatch(path, mask, EqualIgnoringAsciiCase);
}

// The ASCII text of a "*text" mask that holds no folder separator; none otherwise.
std::optional<std::string> AsciiTail(std::u16string_view mask) {
  if (!IsStarThenLiteral(mask)) return std::nullopt;
  std::string tail;
  for (const char16_t unit : mask.substr(1)) {
    if (unit >= 0x80 || unit == u'/' || unit == static_cast<char16_t>(kFolderSeparator))
      return std::nullopt;
    tail.push_back(static_cast<char>(unit));
  }
  return tail;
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
  for (const std::u16string& mask : masks)
    if (MatchesMask(path, mask, IsStarThenLiteral(mask))) return true;
  return false;
}

FileMaskSet::FileMaskSet(std::u16string_view maskText) {
  for (std::u16string& mask : SplitMasks(maskText)) {
    const std::optional<std::string> tail = AsciiTail(mask);
    if (tail) {
      asciiTails_.push_back(*tail);
    } else {
      decidedByName_ = false;
    }
    const bool starThenLiteral = IsStarThenLiteral(mask);
    masks_.push_back({std::move(mask), starThenLiteral});
  }
  // Each byte a name may end in, with the tails that end in it (in either case), in order:
  // a tail under its last byte and, for a letter, the letter's other case. An empty tail ends
  // every name.
  for (uint32_t i = 0; i < asciiTails_.size(); ++i) {
    const std::string& tail = asciiTails_[i];
    if (tail.empty()) {
      anyEmptyTail_ = true;
      continue;
    }
    const auto last = static_cast<unsigned char>(tail.back());
    const unsigned char lower = LowerAscii(last);
    tailsEndingIn_[lower].push_back(i);
    if (lower >= 'a' && lower <= 'z') tailsEndingIn_[lower - ('a' - 'A')].push_back(i);
  }
}

bool FileMaskSet::Matches(std::u16string_view path) const {
  for (const Mask& mask : masks_)
    if (MatchesMask(path, mask.text, mask.starThenLiteral)) return true;
  return false;
}

bool FileMaskSet::NameMatches(std::string_view name) const {
  if (anyEmptyTail_) return true;
  // Only the masks that end in the name's last byte can match; for most names, none does.
  if (name.empty()) return false;
  for (const uint32_t i : tailsEndingIn_[static_cast<unsigned char>(name.back())])
    if (EndsWithIgnoringAsciiCase(name, std::string_view(asciiTails_[i]))) return true;
  return false;
}

}  // namespace quillane
