#include <gtest/gtest.h>

#include <random>

#include "FileMasks.h"
#include "Utf.h"

namespace quillane {
namespace {

TEST(SplitMasks, ScanMasksGiveElevenInOrder) {
  const std::vector<std::u16string> masks = SplitMasks(ScanFileMasks);
  const std::vector<std::u16string> expected{u"*.txt",  u"*.jpeg",    u"*.jpg", u"*.gif",
                                             u"*.rmvb", u"*.torrent", u"*.avi", u"*.mp4",
                                             u"*.mpeg", u"*.rm",      u"*.wmv"};
  EXPECT_EQ(masks, expected);
}

TEST(SplitMasks, DropsEmptyPiecesAndTrimsNothing) {
  EXPECT_EQ(SplitMasks(u";;*.a; *.b;"), (std::vector<std::u16string>{u"*.a", u" *.b"}));
  EXPECT_TRUE(SplitMasks(u"").empty());
}

struct MaskCase {
  const char* name;
  std::u16string path;
  bool examined;
};

class ScanMaskTest : public ::testing::TestWithParam<MaskCase> {};

// The prepared set, and its test of the name's bytes alone, give the same answers.
TEST_P(ScanMaskTest, ExaminedExactlyForTheMediaAndTextEndings) {
  const std::u16string& path = GetParam().path;
  EXPECT_EQ(MatchesAnyMask(path, SplitMasks(ScanFileMasks)), GetParam().examined);
  const FileMaskSet set(ScanFileMasks);
  EXPECT_EQ(set.Matches(path), GetParam().examined);
  ASSERT_TRUE(set.DecidedByName());
  EXPECT_EQ(set.NameMatches(Utf16ToUtf8(path.substr(path.rfind(u'/') + 1))), GetParam().examined);
}

TEST(FileMaskSet, NameAloneDecidesOnlyForAsciiTailsWithoutASeparator) {
  EXPECT_TRUE(FileMaskSet(u"*.a;*B").DecidedByName());
  for (const char16_t* masks : {u"*.a;*/b.c", u"a*", u"*.?", u"*.電影", u"*.a*"})
    EXPECT_FALSE(FileMaskSet(masks).DecidedByName()) << Utf16ToUtf8(masks);
  // A name too short for the tail: the path's separator would have to match it.
  EXPECT_FALSE(FileMaskSet(u"*.txt").NameMatches("txt"));
  EXPECT_TRUE(FileMaskSet(u"*").NameMatches(""));  // "dir/" is the whole path then
  EXPECT_FALSE(FileMaskSet(u"*.txt").NameMatches("\xff\xfe"));
  EXPECT_TRUE(FileMaskSet(u"*.txt").NameMatches("\xe5.TXT"));  // a broken lead byte before it
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ScanMaskTest,
    ::testing::Values(
        MaskCase{"UpperCaseTxt", u"/d/A.TXT", true},
        MaskCase{"BackupOfTxt", u"/d/a.txt.bak", false}, MaskCase{"Rm", u"/d/x.rm", true},
        MaskCase{"Rmvb", u"/d/x.rmvb", true}, MaskCase{"OnlyTheEnding", u"/d/.txt", true},
        MaskCase{"MixedCaseMp4", u"/d/Movie.Mp4", true}, MaskCase{"Jpeg", u"/d/p.JPEG", true},
        MaskCase{"Jpg", u"/d/p.jpg", true}, MaskCase{"Gif", u"/d/a.GiF", true},
        MaskCase{"Torrent", u"/d/t.Torrent", true}, MaskCase{"Wmv", u"/d/v.wmv", true},
        MaskCase{"Mpeg", u"/d/v.mpeg", true}, MaskCase{"Avi", u"/d/v.avi", true},
        MaskCase{"SeparatorAfterTheEnding", u"/d/v.avi/", false},
        MaskCase{"NoEnding", u"/d/readme", false}, MaskCase{"OtherEnding", u"/d/x.mp3", false},
        MaskCase{"FullWidthLetters", u"/d/x.ｔｘｔ", false},  // only ASCII letters fold
        MaskCase{"BlankAfterTheEnding", u"/d/x.TXT ", false}, MaskCase{"EmptyPath", u"", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole-text wildcard match written as plain recursion, to check the real one against.
bool ReferenceMaskMatch(std::u16string_view text, std::u16string_view mask) {
  if (mask.empty()) return text.empty();
  if (mask[0] == u'*')
    return ReferenceMaskMatch(text, mask.substr(1)) ||
           (!text.empty() && ReferenceMaskMatch(text.substr(1), mask));
  if (text.empty()) return false;
  return (mask[0] == u'?' || mask[0] == text[0]) &&
         ReferenceMaskMatch(text.substr(1), mask.substr(1));
}

// Masks of the form "*literal" take a shortcut, others the general matcher; both must agree
// with the plain recursion on the lower-cased (ASCII only) path.
TEST(MatchesAnyMask, AgreesWithAPlainRecursiveMatch) {
  std::mt19937 rng(11);
  const std::u16string alphabet = u"aAtT.*?é/";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), length(0, 7);
  auto random = [&] {
    std::u16string s(length(rng), u' ');
    for (char16_t& c : s) c = alphabet[pick(rng)];
    return s;
  };
  const auto lowerAscii = [](std::u16string s) {
    for (char16_t& c : s)
      if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
    return s;
  };
  for (int i = 0; i < 50000; ++i) {
    const std::u16string path = random(), mask = random();
    const bool expected = ReferenceMaskMatch(lowerAscii(path), lowerAscii(mask));
    ASSERT_EQ(MatchesAnyMask(path, {mask}), expected);
  }
}

TEST(MatchesAnyMask, EmptyMaskListMatchesNothing) { EXPECT_FALSE(MatchesAnyMask(u"/a.txt", {})); }

TEST(MatchesAnyMask, QuestionMarkAndWholePathAnchoring) {
  EXPECT_TRUE(MatchesAnyMask(u"/d/ab.c", {u"*/a?.c"}));
  EXPECT_FALSE(MatchesAnyMask(u"/d/abb.c", {u"*/a?.c"}));
  EXPECT_FALSE(MatchesAnyMask(u"/d/ab.c", {u"d/*"}));  // anchored at the path's start
  EXPECT_TRUE(MatchesAnyMask(u"/d/AB.C", {u"*/ab.c"}));
}

}  // namespace
}  // namespace quillane
