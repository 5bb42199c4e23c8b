#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "CaseMapping.h"

namespace quillane {

// The matching rules written out literally, as plain recursion with a memo, to check the
// real matchers against: '*' takes any run, '?' one unit, and a rest of two or more stars
// does not take the empty end of the text (a lone '*' does).
class ReferenceMatcher {
 public:
  ReferenceMatcher(std::u16string_view text, std::u16string_view pattern)
      : text_(text), pattern_(pattern) {}

  bool Match(size_t t, size_t p) {
    const auto key = std::make_pair(t, p);
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    return memo_[key] = Decide(t, p);
  }

 private:
  bool Decide(size_t t, size_t p) {
    if (p + 1 == pattern_.size() && pattern_[p] == u'*') return true;  // rest is one star
    if (t == text_.size()) return p == pattern_.size();
    if (p < pattern_.size() && pattern_[p] == u'*') return Match(t, p + 1) || Match(t + 1, p);
    if (p < pattern_.size() && pattern_[p] == u'?') return Match(t + 1, p + 1);
    if (p < pattern_.size() && text_[t] == pattern_[p]) return Match(t + 1, p + 1);
    return false;
  }

  std::u16string_view text_;
  std::u16string_view pattern_;
  std::map<std::pair<size_t, size_t>, bool> memo_;
};

// The keyword test by those rules: the lower-cased "*keyword*" against the lower-cased path.
inline bool ReferenceKeywordMatch(std::u16string_view path, std::u16string_view keyword) {
  std::u16string text(path);
  LowerCaseInPlace(text);
  std::u16string pattern = u"*" + std::u16string(keyword) + u"*";
  LowerCaseInPlace(pattern);
  return ReferenceMatcher(text, pattern).Match(0, 0);
}

}  // namespace quillane
