#include <gtest/gtest.h>

#include <map>
#include <random>

#include "Unit_Tolvane_StringSearch.h"

namespace quillane {
namespace {

// The matching rules written out literally, as plain recursion with a memo, to check the
// real matcher against.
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

std::u16string RandomString(std::mt19937& rng, std::u16string_view alphabet, size_t maxLength) {
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::u16string s(length(rng), u' ');
  for (char16_t& c : s) c = alphabet[pick(rng)];
  return s;
}

TEST(WildcardMatch, AgreesWithTheLiteralRulesOnRandomInput) {
  std::mt19937 rng(20261215);
  for (int i = 0; i < 150000; ++i) {
    // Stars and question marks appear in texts too, where they are ordinary units.
    const std::u16string text = RandomString(rng, u"abA*?", 9);
    const std::u16string pattern = RandomString(rng, u"abA**?", 7);
    ReferenceMatcher reference(text, pattern);
    ASSERT_EQ(MatchesPattern(text, pattern), reference.Match(0, 0))
        << "text '" << std::string(text.begin(), text.end()) << "' pattern '"
        << std::string(pattern.begin(), pattern.end()) << "'";
  }
}

TEST(WildcardMatch, StartsAtTheGivenPositions) {
  EXPECT_TRUE(WildcardMatch(u"xxabc", 2, u"yyabc", 2));
  EXPECT_FALSE(WildcardMatch(u"xxabc", 1, u"yyabc", 2));
  EXPECT_TRUE(WildcardMatch(u"abc", 3, u"a*", 1));   // rest of text empty, rest of pattern "*"
  EXPECT_FALSE(WildcardMatch(u"abc", 3, u"a**", 1));  // two stars do not take the empty rest
}

TEST(WildcardMatch, TrailingStarRuns) {
  EXPECT_TRUE(MatchesPattern(u"", u"*"));
  EXPECT_FALSE(MatchesPattern(u"", u"**"));
  EXPECT_TRUE(MatchesPattern(u"x", u"**"));
  EXPECT_FALSE(MatchesPattern(u"avi", u"*avi**"));
  EXPECT_TRUE(MatchesPattern(u"avi/", u"*avi**"));
  EXPECT_TRUE(MatchesPattern(u"avi", u"*avi*"));
  EXPECT_TRUE(MatchesPattern(u"ab", u"a**b"));
  EXPECT_FALSE(MatchesPattern(u"abc", u"ab"));
  EXPECT_TRUE(MatchesPattern(u"", u""));
  EXPECT_FALSE(MatchesPattern(u"", u"?"));
}

TEST(WildcardMatch, LongInputsNeedNoDeepStackAndNoBacktrackingBlowUp) {
  // The literal recursion would go a million calls deep here.
  const std::u16string longText(1'000'000, u'a');
  EXPECT_TRUE(MatchesPattern(longText + u"b", u"*a?b*"));
  EXPECT_FALSE(MatchesPattern(longText, u"*b*"));
  // Many stars against a near miss: exponential for naive backtracking.
  const std::u16string text(2000, u'a');
  EXPECT_FALSE(MatchesPattern(text, u"*a*a*a*a*a*a*a*a*a*a*a*a*b*"));
  EXPECT_TRUE(MatchesPattern(text + u"b", u"*a*a*a*a*a*a*a*a*a*a*a*a*b*"));
}

}  // namespace
}  // namespace quillane
