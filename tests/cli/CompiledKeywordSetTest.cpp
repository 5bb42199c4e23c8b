/*
 * Checks that CompiledKeywordSet picks the same keyword as ContainsAnyKeyword, which is asked
 * about one keyword at a time as the reference. A table of answers worked out by hand pins the
 * matching rules themselves, and two random tests then compare both searches over many lists.
 * Paths are folded to simplified Chinese before either search sees them, while keywords go in as
 * they stand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CompiledKeywordSet.h"
#include "Unit_Tolvane_Function.h"
#include "Unit_Tolvane_StringSearch.h"
#include "Utf.h"

namespace quillane {
namespace {

// The keyword loop one keyword at a time: the position of the first keyword that matches.
std::optional<size_t> ReferenceFirstMatch(std::u16string_view path,
                                          const std::vector<std::u16string>& keywords) {
  // Goes in list order, so the result is the lowest matching index, not the keyword met earliest
  // in the path: {txt, d:} on d:\a.txt gives 0.
  for (size_t i = 0; i < keywords.size(); ++i)
    if (ContainsAnyKeyword(path, std::span(&keywords[i], 1))) return i;
  return std::nullopt;
}

std::string Describe(const std::vector<std::u16string>& keywords, std::u16string_view path) {
  std::string text = "path \"" + Utf16ToUtf8(path) + "\" keywords";
  for (const auto& k : keywords) text += " \"" + Utf16ToUtf8(k) + "\"";
  return text;
}

// Both answers of the compiled set against the keyword loop, for a path as the walk folds it.
void ExpectSameAnswer(CompiledKeywordSet& compiled, const std::vector<std::u16string>& keywords,
                      std::u16string_view path) {
  const std::u16string folded = ToSimplifiedChinese(path);
  const std::optional<size_t> first = compiled.FirstMatch(folded);
  // A failed ASSERT leaves only this helper; the callers' loops go on with their next path.
  ASSERT_EQ(first, ReferenceFirstMatch(folded, keywords)) << Describe(keywords, path);
  ASSERT_EQ(first.has_value(), ContainsAnyKeyword(folded, keywords)) << Describe(keywords, path);
}

// The name becomes the test's suffix, so it must be unique and made of letters and digits; an
// empty first means that no keyword matches.
struct ListCase {
  const char* name;
  std::vector<std::u16string> keywords;
  std::u16string path;
  std::optional<size_t> first;  // worked out by hand from the matching rules
};

class CompiledKeywordSetTable : public ::testing::TestWithParam<ListCase> {};

TEST_P(CompiledKeywordSetTable, FirstMatchingKeyword) {
  const ListCase& c = GetParam();
  CompiledKeywordSet compiled(c.keywords);
  EXPECT_EQ(compiled.FirstMatch(ToSimplifiedChinese(c.path)), c.first);
  // Asks the same object a second time, so an answer that changed between calls would fail here.
  ExpectSameAnswer(compiled, c.keywords, c.path);
}

// A star inside a keyword may stand for nothing (a*c matches ac), but one at the end needs a
// character: avi* misses film.avi and matches avi\film.avi. In SuffixThroughFailureLink, he and
// she end at the same letter of ushe, and he wins with index 1 over 2. In OverlapAfterMismatch,
// abc is followed by d instead of x, so the search must fall back to bc to complete bcd.
INSTANTIATE_TEST_SUITE_P(
    KnownAnswers, CompiledKeywordSetTable,
    ::testing::Values(
        ListCase{"EmptyList", {}, u"/a.txt", std::nullopt},
        ListCase{"CaseOfBoth", {u"xyz", u"ABC", u"abc"}, u"d:\\aBc.txt", 1},
        ListCase{"LaterPlainKeywordFoundFirstInText", {u"txt", u"d:"}, u"d:\\a.txt", 0},
        ListCase{"DuplicatesKeepFirstPosition", {u"q", u"a", u"a"}, u"/a.txt", 1},
        ListCase{"SuffixThroughFailureLink", {u"x", u"he", u"she"}, u"/ushe.avi", 1},
        ListCase{"OverlapAfterMismatch", {u"abcx", u"bcd"}, u"/abcd.txt", 1},
        ListCase{"NestedKeywords", {u"hers", u"he"}, u"/ushers.txt", 0},
        ListCase{"TrailingStarAtEnd", {u"avi*", u"film"}, u"d:\\film.avi", 1},
        ListCase{"TrailingStarInFolder", {u"avi*", u"film"}, u"d:\\avi\\film.avi", 0},
        ListCase{"WildcardBeforePlain", {u"a?c", u"txt"}, u"d:\\abc.txt", 0},
        ListCase{"WildcardMisses", {u"a?c", u"zz"}, u"d:\\ac.txt", std::nullopt},
        ListCase{"StarTakesEmptyRun", {u"q", u"a*c"}, u"d:\\ac.txt", 1},
        ListCase{"EmptyKeywordAfterPlain", {u"zz", u""}, u"/x.txt", 1},
        ListCase{"EmptyKeywordEmptyPath", {u""}, u"", std::nullopt},
        ListCase{"LoneStar", {u"zz", u"*"}, u"/x", 1},
        ListCase{"LoneQuestionMark", {u"?"}, u"/", 0},
        ListCase{"QuestionThenStarNeedsTwo", {u"?*"}, u"/", std::nullopt},
        ListCase{"TwoQuestionMarks", {u"??"}, u"/x", 0},
        ListCase{"TraditionalPathFolds", {u"电影"}, u"d:\\電影\\a.avi", 0},
        ListCase{"TraditionalKeywordNeverMatches", {u"電影"}, u"d:\\電影\\a.avi", std::nullopt}),
    [](const auto& info) { return info.param.name; });

// Pieces of random keywords and paths: mixed case, folded and unfolded Chinese, letters with
// case outside ASCII, a surrogate pair and a lone surrogate, and both wildcards.
const std::vector<std::u16string> kPieces{u"a",
                                          u"A",
                                          u"b",
                                          u"B",
                                          u"c",
                                          u"/",
                                          u".",
                                          u"電",
                                          u"电",
                                          u"影",
                                          u"É",
                                          u"é",
                                          u"Σ",
                                          u"σ",
                                          u"\U00010400",
                                          u"\U00010428",
                                          std::u16string(1, char16_t{0xD801}),
                                          u"*",
                                          u"?"};

// The limit counts pieces, not code units, since a surrogate pair adds two; a length of zero gives
// empty text, so empty keywords and paths occur too.
std::u16string RandomText(std::mt19937& rng, size_t maxPieces) {
  std::uniform_int_distribution<size_t> length(0, maxPieces);
  std::uniform_int_distribution<size_t> piece(0, kPieces.size() - 1);
  std::u16string text;
  for (size_t n = length(rng); n > 0; --n) text += kPieces[piece(rng)];
  return text;
}

TEST(CompiledKeywordSet, AgreesWithKeywordLoopOnRandomListsAndPaths) {
  std::mt19937 rng(20130121);
  std::uniform_int_distribution<size_t> listSize(0, 12);
  for (int list = 0; list < 6000; ++list) {
    std::vector<std::u16string> keywords(list % 50 == 0 ? 200 : listSize(rng));
    for (auto& keyword : keywords) keyword = RandomText(rng, list % 3 == 0 ? 2 : 5);
    CompiledKeywordSet compiled(keywords);
    // Paths in a few shared folders, as the walk gives them one after the other.
    const std::u16string folders[] = {u"", RandomText(rng, 8), RandomText(rng, 8) + u"/"};
    // Paths come in runs of four per folder: 0 to 3 use the first, 4 to 7 the second, 8 to 11 the
    // third, and 12 starts again with the first. One compiled set answers all twenty, so state
    // wrongly kept from an earlier path can show up as a mismatch.
    for (int path = 0; path < 20; ++path)
      ExpectSameAnswer(compiled, keywords, folders[path / 4 % 3] + RandomText(rng, 8));
  }
}

// Long plain keywords that share prefixes and suffixes exercise the failure links.
TEST(CompiledKeywordSet, AgreesWithKeywordLoopOnOverlappingPlainKeywords) {
  std::mt19937 rng(7);
  // Two letters in both cases: with case ignored, keywords often repeat and overlap, so a mismatch
  // often leaves a shorter match under way.
  const std::u16string letters = u"abAB";
  std::uniform_int_distribution<size_t> letter(0, letters.size() - 1);
  const auto text = [&](size_t n) {
    std::u16string t;
    while (t.size() < n) t += letters[letter(rng)];
    return t;
  };
  std::uniform_int_distribution<size_t> keywordLength(3, 7);
  for (int list = 0; list < 2000; ++list) {
    std::vector<std::u16string> keywords(30);
    for (auto& keyword : keywords) keyword = text(keywordLength(rng));
    CompiledKeywordSet compiled(keywords);
    for (int path = 0; path < 10; ++path) ExpectSameAnswer(compiled, keywords, text(12));
  }
}

}  // namespace
}  // namespace quillane
