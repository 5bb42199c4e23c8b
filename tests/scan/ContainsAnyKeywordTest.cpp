/*
 * Checks ContainsAnyKeyword from three sides: a table of worked answers for one keyword against
 * one path, counts of how often its callback runs, and a comparison with a plain pattern loop on
 * random input. The table folds the path with ToSimplifiedChinese before the call, while the
 * random test passes its text unfolded. That test rebuilds the answer from LowerCaseInPlace and
 * MatchesPattern, so it checks agreement with those two, and the table pins the results
 * themselves.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CaseMapping.h"
#include "Unit_Tolvane_Function.h"
#include "Unit_Tolvane_StringSearch.h"

namespace quillane {
namespace {

// The path is stored unfolded and the keyword goes to the call exactly as written, so a row can
// show what folding only one side does.
struct KeywordCase {
  const char* name;
  std::u16string keyword;
  std::u16string path;
  bool hit;
};

class KeywordTest : public ::testing::TestWithParam<KeywordCase> {};

// The scan's order: fold the path, then test it against the list.
TEST_P(KeywordTest, FoldedPathAgainstOneKeyword) {
  const std::vector<std::u16string> list{GetParam().keyword};
  EXPECT_EQ(ContainsAnyKeyword(ToSimplifiedChinese(GetParam().path), list), GetParam().hit);
}

// With "a?c", "abc" hits because '?' takes the 'b', while "ac" leaves it no unit. "avi*" misses
// "film.avi", which ends right after the literal, but hits "avi\film.avi". 電影 misses because
// folding has already turned the path's 電影 into 电影.
INSTANTIATE_TEST_SUITE_P(
    Examples, KeywordTest,
    ::testing::Values(
        KeywordCase{"UpperKeyword", u"ABC", u"d:\\aBc.txt", true},
        KeywordCase{"LowerKeyword", u"abc", u"d:\\aBc.txt", true},
        KeywordCase{"NonAsciiCase", u"ÉTÉ", u"/home/été.txt", true},
        KeywordCase{"GreekCase", u"σοφια", u"/ΣΟΦΙΑ.jpg", true},
        KeywordCase{"SimplifiedKeywordTraditionalPath", u"电影", u"d:\\電影\\a.avi", true},
        KeywordCase{"SimplifiedKeywordSimplifiedPath", u"电影", u"d:\\电影\\a.avi", true},
        KeywordCase{"TraditionalKeywordNeverMatches", u"電影", u"d:\\電影\\a.avi", false},
        KeywordCase{"QuestionMarkOneUnit", u"a?c", u"d:\\abc.txt", true},
        KeywordCase{"QuestionMarkBlank", u"a?c", u"d:\\a c.txt", true},
        KeywordCase{"QuestionMarkNotEmpty", u"a?c", u"d:\\ac.txt", false},
        KeywordCase{"StarEmpty", u"a*c", u"d:\\ac.txt", true},
        KeywordCase{"StarRun", u"a*c", u"d:\\abbbc.txt", true},
        KeywordCase{"TrailingStarNeedsAUnit", u"avi*", u"d:\\film.avi", false},
        KeywordCase{"TrailingStarInFolder", u"avi*", u"d:\\avi\\film.avi", true},
        KeywordCase{"LiteralAtEnd", u"avi", u"d:\\film.avi", true},
        KeywordCase{"LeadingStarChangesNothing", u"*abc", u"d:\\xabcx.txt", true},
        KeywordCase{"LeadingStarNoMatch", u"*abc", u"d:\\ab.txt", false},
        KeywordCase{"EmptyKeywordMatchesAnyPath", u"", u"d:\\x.txt", true},
        KeywordCase{"StarMatchesAnyPath", u"*", u"d:\\x.txt", true},
        KeywordCase{"QuestionMatchesAnyPath", u"?", u"d:\\x.txt", true},
        KeywordCase{"EmptyKeywordEmptyText", u"", u"", false},
        KeywordCase{"PlainMiss", u"xyz", u"/home/user/notes.txt", false}),
    [](const auto& info) { return info.param.name; });

TEST(ContainsAnyKeyword, EmptyListIsNoHitAndProcessesNoMessages) {
  int processed = 0;
  EXPECT_FALSE(ContainsAnyKeyword(u"/a.txt", {}, [&] { ++processed; }));
  EXPECT_EQ(processed, 0);
}

TEST(ContainsAnyKeyword, ProcessesMessagesAfterEachKeywordThatMisses) {
  const std::vector<std::u16string> list{u"q", u"w", u"a", u"z"};
  int processed = 0;
  EXPECT_TRUE(ContainsAnyKeyword(u"/a.txt", list, [&] { ++processed; }));
  EXPECT_EQ(processed, 2);  // after "q" and "w"; none for the hit, "z" never tried
  processed = 0;
  // Passes just the first two entries. Both miss, so the callback also runs after the last
  // keyword.
  EXPECT_FALSE(ContainsAnyKeyword(u"/b.txt", {list.begin(), 2}, [&] { ++processed; }));
  EXPECT_EQ(processed, 2);
}

// A repeated keyword is tried again: both "q" entries miss and count, then the empty keyword hits
// the non-empty path.
TEST(ContainsAnyKeyword, DuplicatesAndEmptyEntriesInTheList) {
  const std::vector<std::u16string> list{u"q", u"q", u""};
  int processed = 0;
  EXPECT_TRUE(ContainsAnyKeyword(u"/a.txt", list, [&] { ++processed; }));
  EXPECT_EQ(processed, 2);
}

// The keyword loop as stated: lower the text, build and lower "*k*", match, next.
TEST(ContainsAnyKeyword, AgreesWithThePatternLoopOnRandomLists) {
  std::mt19937 rng(7);
  // Lone surrogate units make pairs (and broken pairs) at random.
  const std::u16string alphabet = u"aAbB電电ÉéΣσ*?/.\xD801\xDC00\xDC28";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 5);
  auto random = [&](int maxLength) {
    // The remainder caps the length: random(4) maps a drawn 5 to 0, so empty strings come up twice
    // as often as any other length.
    std::u16string s(length(rng) % (maxLength + 1), u' ');
    for (char16_t& c : s) c = alphabet[pick(rng)];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    std::u16string text = random(5) + random(5);
    // Zero to five keywords; with none, the loop below leaves expected false.
    std::vector<std::u16string> list(length(rng));
    for (auto& k : list) k = random(4);
    bool expected = false;
    std::u16string lowered = text;
    LowerCaseInPlace(lowered);
    for (const auto& k : list) {
      // The added stars let the keyword match anywhere in the text; "a*" becomes "*a**" and an
      // empty keyword "**".
      std::u16string pattern = u"*" + k + u"*";
      LowerCaseInPlace(pattern);
      if (MatchesPattern(lowered, pattern)) {
        expected = true;
        break;
      }
    }
    ASSERT_EQ(ContainsAnyKeyword(text, list), expected);
  }
}

}  // namespace
}  // namespace quillane
