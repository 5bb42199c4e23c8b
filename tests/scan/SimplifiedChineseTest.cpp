/*
 * Checks that the installed dictionary loads, that sample texts fold to their simplified forms,
 * and that folding keeps the length.
 */
#include <gtest/gtest.h>

#include "SimplifiedChineseMap.h"
#include "Unit_Tolvane_Function.h"

namespace quillane {
namespace {

TEST(SimplifiedChinese, InstalledDictionaryIsLoaded) {
  EXPECT_TRUE(SimplifiedChineseMap::Installed().IsLoaded());
  // OpenCC's character table has a few thousand one-character entries.
  EXPECT_GT(SimplifiedChineseMap::Installed().MappedCount(), 2000u);
}

struct Fold {
  const char* name;
  std::u16string text;
  std::u16string folded;
};

class FoldTest : public ::testing::TestWithParam<Fold> {};

TEST_P(FoldTest, FoldsTraditionalCharactersOneForOne) {
  const std::u16string folded = ToSimplifiedChinese(GetParam().text);
  EXPECT_EQ(folded, GetParam().folded);
  // Sizes count UTF-16 units: U+20000 takes two, so the last pair has 3 before and after.
  EXPECT_EQ(folded.size(), GetParam().text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, FoldTest,
    ::testing::Values(Fold{"Empty", u"", u""}, Fold{"Traditional", u"電影", u"电影"},
                      Fold{"AlreadySimplified", u"电影", u"电影"},
                      Fold{"PathWithLatin", u"/home/用戶/視頻/體育.AVI",
                           u"/home/用户/视频/体育.AVI"},
                      Fold{"LatinOnly", u"Readme.TXT", u"Readme.TXT"},
                      Fold{"VariantCharacters", u"臺灣", u"台湾"},
                      Fold{"SupplementaryPlane", u"\U00020000x", u"\U00020000x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimplifiedChinese, EveryUnitKeepsTheLength) {
  std::u16string all;
  // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the loop.
  // The 65,535 units include the surrogates, all unpaired except 0xDBFF followed by 0xDC00.
  for (char32_t c = 1; c < 0x10000; ++c) all.push_back(static_cast<char16_t>(c));
  EXPECT_EQ(ToSimplifiedChinese(all).size(), all.size());
}

}  // namespace
}  // namespace quillane
