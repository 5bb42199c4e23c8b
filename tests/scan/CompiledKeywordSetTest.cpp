#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CompiledKeywordSet.h"
#include "KeywordTexts.h"
#include "LiteralWildcardRules.h"
#include "Unit_Tolvane_Function.h"
#include "Unit_Tolvane_StringSearch.h"
#include "Utf.h"

namespace quillane {
namespace {

// The matching rules literally, one keyword at a time: the first keyword that matches.
std::optional<size_t> ReferenceFirstMatch(std::u16string_view path,
                                          const std::vector<std::u16string>& keywords) {
  for (size_t i = 0; i < keywords.size(); ++i)
    if (ReferenceKeywordMatch(path, keywords[i])) return i;
  return std::nullopt;
}

std::string Describe(const std::vector<std::u16string>& keywords, std::u16string_view path) {
  std::string text = "path \"" + Utf16ToUtf8(path) + "\" keywords";
  for (const auto& k : keywords) text += " \"" + Utf16ToUtf8(k) + "\"";
  return text;
}

// The compiled set and the window's keyword loop against the literal rules, for a path as the
// walk folds it.
void ExpectSameAnswer(CompiledKeywordSet& compiled, const std::vector<std::u16string>& keywords,
                      std::u16string_view path) {
  const std::u16string folded = ToSimplifiedChinese(path);
  const std::optional<size_t> first = compiled.FirstMatch(folded);
  ASSERT_EQ(first, ReferenceFirstMatch(folded, keywords)) << Describe(keywords, path);
  ASSERT_EQ(first.has_value(), ContainsAnyKeyword(folded, keywords)) << Describe(keywords, path);
}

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
  ExpectSameAnswer(compiled, c.keywords, c.path);
}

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
    for (int path = 0; path < 20; ++path)
      ExpectSameAnswer(compiled, keywords, folders[path / 4 % 3] + RandomText(rng, 8));
  }
}

// A set made from the flat list the terminal scan keeps gives the answers of one made from
// strings; a copy (one per walking thread) shares the tables and gives them too, also when the
// original and the copies answer paths in between, each from its own working buffers.
TEST(CompiledKeywordSet, FlatListAndCopiesGiveTheSameAnswers) {
  std::mt19937 rng(1978);
  std::uniform_int_distribution<size_t> listSize(0, 40);
  for (int list = 0; list < 300; ++list) {
    std::vector<std::u16string> keywords(listSize(rng));
    for (auto& keyword : keywords) keyword = RandomText(rng, list % 2 == 0 ? 2 : 4);
    const KeywordTexts flat(keywords);
    ASSERT_EQ(flat.size(), keywords.size());
    for (size_t i = 0; i < keywords.size(); ++i) ASSERT_EQ(flat[i], keywords[i]);
    CompiledKeywordSet fromStrings(keywords);
    CompiledKeywordSet fromFlat(flat);
    std::optional<CompiledKeywordSet> copy;
    for (int path = 0; path < 20; ++path) {
      const std::u16string text = ToSimplifiedChinese(u"/a/" + RandomText(rng, 6));
      const std::optional<size_t> expected = ReferenceFirstMatch(text, keywords);
      ASSERT_EQ(fromStrings.FirstMatch(text), expected) << Describe(keywords, text);
      ASSERT_EQ(fromFlat.FirstMatch(text), expected) << Describe(keywords, text);
      if (path % 5 == 0) copy.emplace(path % 10 == 0 ? fromStrings : fromFlat);
      ASSERT_EQ(copy->FirstMatch(text), expected) << Describe(keywords, text);
      EXPECT_EQ(copy->FootprintBytes(), fromStrings.FootprintBytes());
    }
  }
}

TEST(KeywordTexts, KeepsEveryKeywordEmptyOnesIncluded) {
  const std::vector<std::u16string> list{u"電影", u"", std::u16string(100, u'x'), u"a", u""};
  KeywordTexts texts;
  for (const std::u16string& keyword : list) texts.Add(keyword);
  texts.ShrinkToFit();
  ASSERT_EQ(texts.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(texts[i], list[i]);
  EXPECT_TRUE(KeywordTexts().empty());
}

// Long plain keywords that share prefixes and suffixes exercise the failure links.
TEST(CompiledKeywordSet, AgreesWithKeywordLoopOnOverlappingPlainKeywords) {
  std::mt19937 rng(7);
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

// Keywords made mostly of wildcards and short runs, so that runs recur in the paths and
// segments fit late or not at all: '?' runs, star runs, keywords of wildcards only, empty
// ones, and surrogate pairs split by '?'.
TEST(CompiledKeywordSet, AgreesWithTheLiteralRulesOnWildcardShapes) {
  const std::vector<std::u16string> keywordPieces{
      u"a", u"A", u"ab", u"b", u"?", u"??", u"???", u"*", u"**", u"\U00010400", u"\xDC00"};
  const std::vector<std::u16string> pathPieces{u"a",   u"a", u"b",          u"ab",
                                               u"aab", u"/", u"\U00010400", u"\xDC00"};
  std::mt19937 rng(1949);
  const auto random = [&rng](const std::vector<std::u16string>& pieces, size_t most) {
    std::uniform_int_distribution<size_t> count(0, most);
    std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
    std::u16string text;
    for (size_t n = count(rng); n > 0; --n) text += pieces[piece(rng)];
    return text;
  };
  for (int list = 0; list < 3000; ++list) {
    std::vector<std::u16string> keywords(1 + list % 8);
    for (auto& keyword : keywords) keyword = random(keywordPieces, 6);
    CompiledKeywordSet compiled(keywords);
    const std::u16string folder = random(pathPieces, 10);
    for (int path = 0; path < 12; ++path)
      ExpectSameAnswer(compiled, keywords, (path % 2 ? folder : u"") + random(pathPieces, 12));
  }
}

// Runs that end at nearly every unit, more often than the set notes them: the segments are
// then searched in the text. Paths that share a beginning resume before and after that point.
TEST(CompiledKeywordSet, AgreesWithTheLiteralRulesWhenRunsOccurTooOften) {
  std::vector<std::u16string> keywords;
  for (size_t length = 12; length > 0; --length)
    keywords.push_back(std::u16string(length, u'a') + u"?d");
  keywords.push_back(u"a?c");
  CompiledKeywordSet compiled(keywords);
  const std::u16string many(300, u'a');
  const std::pair<std::u16string, std::optional<size_t>> paths[] = {
      {u"/" + many + u"bc", 12},          {u"/" + many + u"bd", 0},    {u"/aaaabc", 12},
      {u"/" + many + u"b", std::nullopt}, {u"/" + many + u"/abc", 12}, {u"/ad", std::nullopt}};
  for (const auto& [path, first] : paths) {
    EXPECT_EQ(compiled.FirstMatch(path), first) << Describe(keywords, path);
    ExpectSameAnswer(compiled, keywords, path);
  }
}

struct FootprintCase {
  const char* name;
  std::vector<std::u16string> keywords;
};

std::u16string Letters(size_t units, std::u16string_view between = u"") {
  std::mt19937 rng(units);
  std::u16string text;
  while (text.size() < units) {
    text += static_cast<char16_t>(u'a' + rng() % 26);
    text += between;
  }
  return text;
}

std::vector<std::u16string> ShortKeywords(size_t count) {
  std::vector<std::u16string> keywords;
  for (size_t i = 0; i < count; ++i) keywords.push_back(Letters(4 + i % 6) + (i % 3 ? u"" : u"?x"));
  return keywords;
}

class CompiledKeywordSetFootprint : public ::testing::TestWithParam<FootprintCase> {};

// The tables grow with the list by a small constant: a few words per keyword unit, a few more
// per keyword, and the root's table of every unit.
TEST_P(CompiledKeywordSetFootprint, StaysWithinAConstantOfTheListSize) {
  const std::vector<std::u16string>& keywords = GetParam().keywords;
  size_t units = 0;
  for (const auto& keyword : keywords) units += keyword.size();
  const CompiledKeywordSet compiled(keywords);
  constexpr size_t kPerUnit = 24;
  constexpr size_t kPerKeyword = 96;
  constexpr size_t kRootTable = 0x10000 * sizeof(uint32_t);
  EXPECT_LE(compiled.FootprintBytes(),
            kPerUnit * units + kPerKeyword * keywords.size() + kRootTable);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CompiledKeywordSetFootprint,
    ::testing::Values(FootprintCase{"OneLongPlainKeyword", {Letters(200000)}},
                      FootprintCase{"OneLongKeywordOfStarredUnits", {Letters(200000, u"*")}},
                      FootprintCase{"OneLongKeywordOfQuestionMarkedUnits", {Letters(200000, u"?")}},
                      FootprintCase{"ManyShortKeywords", ShortKeywords(10000)}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillane
