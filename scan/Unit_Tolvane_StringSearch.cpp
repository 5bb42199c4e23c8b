// The keyword test: the wildcard matcher and ContainsAnyKeyword.
#include "Unit_Tolvane_StringSearch.h"

#include <array>
#include <cstdint>
#include <optional>

#include "CaseMapping.h"
#include "ContainsMatcher.h"
#include "GlobMatch.h"
#include "Utf16Units.h"

namespace quillane {
namespace {

// The pattern as a plain glob sees it. A run of two or more stars at the very end must take
// at least one unit, so it reads as "?*"; every other rest behaves as in a plain glob.
class EffectivePattern {
 public:
  explicit EffectivePattern(std::u16string_view pattern) {
    size_t stars = 0;
    while (stars < pattern.size() && pattern[pattern.size() - 1 - stars] == u'*') ++stars;
    if (stars >= 2) {
      head_ = pattern.substr(0, pattern.size() - stars);
      tail_ = u"?*";
    } else {
      head_ = pattern;
    }
  }
  size_t size() const { return head_.size() + tail_.size(); }
  char16_t operator[](size_t i) const {
    return i < head_.size() ? head_[i] : tail_[i - head_.size()];
  }

 private:
  std::u16string_view head_;
  std::u16string_view tail_;
};

bool HasWildcard(std::u16string_view s) { return s.find_first_of(u"*?") != s.npos; }

// Which units occur in a text, hashed into 1024 bits. A keyword with an ordinary unit that
// the text lacks cannot match, which settles most keywords of a long list without a search.
class UnitPresence {
 public:
  explicit UnitPresence(std::u16string_view text) {
    for (char16_t unit : text) bits_[(unit >> 6) & 15] |= uint64_t{1} << (unit & 63);
  }
  bool MayHold(char16_t unit) const { return (bits_[(unit >> 6) & 15] >> (unit & 63)) & 1; }

 private:
  std::array<uint64_t, 16> bits_{};
};

// False only when the lower-cased keyword has an ordinary unit missing from the text.
// Surrogates are left to the matcher, since their case mapping works on whole pairs.
bool MayMatch(const UnitPresence& text, std::u16string_view keyword) {
  for (char16_t unit : keyword) {
    if (unit == u'*' || unit == u'?' || IsSurrogate(unit)) continue;
    if (!text.MayHold(LowerCaseUnit(unit))) return false;
  }
  return true;
}

// The keyword test's shape, "*...*", is decided without backtracking; other patterns by the
// general matcher. `matcher` is for `text`, made when first needed.
bool MatchWith(std::optional<ContainsMatcher>& matcher, std::u16string_view text,
               std::u16string_view pattern) {
  if (pattern.empty() || pattern.front() != u'*' || pattern.back() != u'*')
    return GlobMatch(text, EffectivePattern(pattern),
                     [](char16_t a, char16_t b) { return a == b; });
  // "*literal*" is a plain search for the literal, and by far the usual keyword.
  if (pattern.size() >= 2) {
    const std::u16string_view inner = pattern.substr(1, pattern.size() - 2);
    if (!inner.empty() && !HasWildcard(inner)) return text.find(inner) != text.npos;
  }
  if (!matcher) matcher.emplace(text);
  return matcher->Matches(pattern);
}

}  // namespace

bool WildcardMatch(std::u16string_view text, size_t t, std::u16string_view pattern, size_t p) {
  std::optional<ContainsMatcher> matcher;
  return MatchWith(matcher, text.substr(std::min(t, text.size())),
                   pattern.substr(std::min(p, pattern.size())));
}

bool MatchesPattern(std::u16string_view text, std::u16string_view pattern) {
  return WildcardMatch(text, 0, pattern, 0);
}

bool ContainsAnyKeyword(std::u16string_view text, std::span<const std::u16string> keywords,
                        const std::function<void()>& processMessages) {
  if (keywords.empty()) return false;
  std::u16string lowered(text);
  LowerCaseInPlace(lowered);
  const UnitPresence present(lowered);
  std::optional<ContainsMatcher> matcher;  // keeps what it found from keyword to keyword
  std::u16string pattern;  // reused, so trying a keyword allocates nothing once it has grown
  for (const std::u16string& keyword : keywords) {
    if (MayMatch(present, keyword)) {
      pattern.assign(1, u'*');
      pattern.append(keyword);
      pattern.push_back(u'*');
      LowerCaseInPlace(pattern);
      if (MatchWith(matcher, lowered, pattern)) return true;
    }
    if (processMessages) processMessages();
  }
  return false;
}

}  // namespace quillane
