/*
 * Holds the wildcard matcher to a second, literal matcher and to results worked out by hand.
 * Random texts and patterns go through both matchers, which must agree; the table of shapes then
 * pins both to known answers, so that an error they share would still show. The remaining tests
 * call the fast matcher alone, for start positions, runs of stars at the end, and inputs too long
 * for the literal one.
 */
#include <gtest/gtest.h>

#include <random>

#include "LiteralWildcardRules.h"
#include "Unit_Tolvane_StringSearch.h"

namespace quillane {
namespace {

// The length is drawn from 0 to maxLength, both included. The alphabet must not be empty, or
// size() - 1 wraps round. A unit listed twice is drawn twice as often: in "abA**?" a star comes up
// 2 times in 6.
std::u16string RandomString(std::mt19937& rng, std::u16string_view alphabet, size_t maxLength) {
  std::uniform_int_distribution<size_t> length(0, maxLength);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::u16string s(length(rng), u' ');
  for (char16_t& c : s) c = alphabet[pick(rng)];
  return s;
}

TEST(WildcardMatch, AgreesWithTheLiteralRulesOnRandomInput) {
  // A fixed seed gives the same engine output on each run, so a failure can be repeated.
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

// The keyword test's shape, "*...*", is decided segment by segment: random bodies rich in '?'
// runs and star runs, texts of few units so runs recur and fits fail late, and both halves of
// a surrogate pair as units of their own.
TEST(WildcardMatch, StarEnclosedPatternsAgreeWithTheLiteralRules) {
  std::mt19937 rng(31);
  const std::u16string textUnits = u"aaab?*\xD801\xDC00";
  const std::u16string bodyUnits = u"aab???***\xD801\xDC00";
  for (int i = 0; i < 200000; ++i) {
    const std::u16string text = RandomString(rng, textUnits, 14);
    // Each end gets one to three stars, and the body may add more to them. An empty body leaves a
    // pattern of two to six stars.
    const std::u16string pattern = u"*" + RandomString(rng, u"*", 2) +
                                   RandomString(rng, bodyUnits, 9) + RandomString(rng, u"*", 2) +
                                   u"*";
    ReferenceMatcher reference(text, pattern);
    ASSERT_EQ(MatchesPattern(text, pattern), reference.Match(0, 0))
        << "text '" << std::string(text.begin(), text.end()) << "' pattern '"
        << std::string(pattern.begin(), pattern.end()) << "'";
  }
}

struct ShapeCase {
  // Becomes part of the test's name, so GoogleTest needs it unique here and made of letters,
  // digits and underscores.
  const char* name;
  std::u16string text;
  std::u16string pattern;
  bool match;  // worked out by hand
};

class StarEnclosedShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(StarEnclosedShape, MatchesAsTheLiteralRulesSay) {
  const ShapeCase& c = GetParam();
  EXPECT_EQ(MatchesPattern(c.text, c.pattern), c.match);
  EXPECT_EQ(ReferenceMatcher(c.text, c.pattern).Match(0, 0), c.match);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StarEnclosedShape,
    ::testing::Values(ShapeCase{"QuestionRunLongerThanText", u"abc", u"*????*", false},
                      ShapeCase{"QuestionRunAsLongAsText", u"abcd", u"*????*", true},
                      ShapeCase{"AllStarsNeedAUnit", u"", u"***", false},
                      ShapeCase{"AllStarsTakeAnyText", u"x", u"***", true},
                      ShapeCase{"LoneStarTakesEmptyText", u"", u"*", true},
                      ShapeCase{"StarRunsBetweenPieces", u"xaybz", u"*a***b**", true},
                      ShapeCase{"TrailingStarsNeedAUnitAfterTheLastPiece", u"xayb", u"*a***b**",
                                false},
                      ShapeCase{"OneTrailingStarTakesTheEmptyEnd", u"xayb", u"*a***b*", true},
                      ShapeCase{"FitLateAfterManyFalseStarts", u"aaaaaaaab", u"*a?a?b*", true},
                      ShapeCase{"NoFitAmongManyStarts", u"aaaaaaaaa", u"*a?a?b*", false},
                      ShapeCase{"RunOverlapsItself", u"abababac", u"*abac*", true},
                      ShapeCase{"RunOverlapsItselfAndMisses", u"abababab", u"*abac*", false},
                      ShapeCase{"SecondPieceOnlyAfterTheFirst", u"bxa", u"*a*b*", false},
                      ShapeCase{"LeftmostFirstPieceLeavesRoom", u"abab?", u"*b*a??*", true},
                      ShapeCase{"NoRoomAfterTheLastPiece", u"abab", u"*b*a??*", false},
                      ShapeCase{"QuestionMarksAroundTheRun", u"xxabyy", u"*??ab??*", true},
                      ShapeCase{"QuestionMarksAroundTheRunNoRoom", u"xabyy", u"*??ab??*", false},
                      ShapeCase{"SurrogatePairIsTwoUnits", u"x\U00010400y", u"*x??y*", true},
                      ShapeCase{"OneQuestionMarkIsHalfAPair", u"x\U00010400y", u"*x?y*", false},
                      ShapeCase{"HalfAPairAsAPiece", u"x\U00010400y", u"*\xDC00y*", true}),
    [](const auto& info) { return info.param.name; });

TEST(WildcardMatch, StartsAtTheGivenPositions) {
  EXPECT_TRUE(WildcardMatch(u"xxabc", 2, u"yyabc", 2));
  // From position 1 the text still holds "xabc", and no star is there to take the x.
  EXPECT_FALSE(WildcardMatch(u"xxabc", 1, u"yyabc", 2));
  EXPECT_TRUE(WildcardMatch(u"abc", 3, u"a*", 1));    // rest of text empty, rest of pattern "*"
  EXPECT_FALSE(WildcardMatch(u"abc", 3, u"a**", 1));  // two stars do not take the empty rest
}

TEST(WildcardMatch, TrailingStarRuns) {
  EXPECT_TRUE(MatchesPattern(u"", u"*"));
  EXPECT_FALSE(MatchesPattern(u"", u"**"));
  EXPECT_TRUE(MatchesPattern(u"x", u"**"));
  EXPECT_FALSE(MatchesPattern(u"avi", u"*avi**"));
  // The slash is the unit that the two stars need; without it, as above, they face an empty rest.
  EXPECT_TRUE(MatchesPattern(u"avi/", u"*avi**"));
  EXPECT_TRUE(MatchesPattern(u"avi", u"*avi*"));
  // Inside a pattern a run may take nothing, as the b is still left in the text.
  EXPECT_TRUE(MatchesPattern(u"ab", u"a**b"));
  EXPECT_FALSE(MatchesPattern(u"abc", u"ab"));
  EXPECT_TRUE(MatchesPattern(u"", u""));
  EXPECT_FALSE(MatchesPattern(u"", u"?"));
}

TEST(WildcardMatch, LongInputsNeedNoDeepStackAndNoBacktrackingBlowUp) {
  // The literal recursion would go a million calls deep here.
  const std::u16string longText(1'000'000, u'a');
  // "a?b" fits only on the last three units, from index 999,998.
  EXPECT_TRUE(MatchesPattern(longText + u"b", u"*a?b*"));
  EXPECT_FALSE(MatchesPattern(longText, u"*b*"));
  // Many stars against a near miss: exponential for naive backtracking.
  const std::u16string text(2000, u'a');
  EXPECT_FALSE(MatchesPattern(text, u"*a*a*a*a*a*a*a*a*a*a*a*a*b*"));
  // With a b at the end the same pattern fits, so the b alone decides the result above.
  EXPECT_TRUE(MatchesPattern(text + u"b", u"*a*a*a*a*a*a*a*a*a*a*a*a*b*"));
}

}  // namespace
}  // namespace quillane
