/*
 * Checks the keyword file the build made, first against the plain list it comes from and then by
 * how its keywords behave on sample paths. The first test loads the file itself and compares
 * status and entries; the others share one cached load. Paths are folded to Simplified Chinese
 * before the search.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FixturePaths.h"
#include "KeywordFileSupport.h"
#include "SignatureFile.h"
#include "Unit_Tolvane_Function.h"
#include "Unit_Tolvane_StringSearch.h"
#include "Utf.h"

namespace quillane {
namespace {

// The keyword file the build made, read as the program reads it at start.
const std::vector<std::u16string>& ShippedKeywords() {
  // Loaded on first use and kept for the whole run. The status is dropped here, so only the
  // entries reach the callers.
  static const SignatureLoad load = LoadSignatureFile(kBuiltKeywordFile, DatabasePassPhrase());
  return load.entries;
}

bool Hits(const std::u16string& path) {
  return ContainsAnyKeyword(ToSimplifiedChinese(path), ShippedKeywords());
}

TEST(ShippedKeywords, BuiltFileHoldsTheListUnderTheBuildPassPhrase) {
  const SignatureLoad load = LoadSignatureFile(kBuiltKeywordFile, DatabasePassPhrase());
  ASSERT_EQ(load.status, SignatureLoad::Status::Loaded);
  std::vector<std::u16string> expected;
  for (const std::string& keyword : testing::ReadListLines(kShippedKeywordList))
    expected.push_back(Utf8ToUtf16(keyword));
  EXPECT_EQ(load.entries, expected);
}

TEST(ShippedKeywords, NoKeywordIsEmptyOrAShortLatinWord) {
  // With an empty list the loop below would check nothing and pass.
  ASSERT_FALSE(ShippedKeywords().empty());
  for (const std::u16string& keyword : ShippedKeywords()) {
    EXPECT_FALSE(keyword.empty());  // an empty keyword would match every file
    // A character outside this set, such as a Chinese one, exempts the keyword from the length
    // rule. "abc" would fail with 3 units.
    const bool latinOnly = keyword.find_first_not_of(u"abcdefghijklmnopqrstuvwxyz0123456789?-") ==
                           std::u16string::npos;
    if (latinOnly) {
      EXPECT_GE(keyword.size(), 4u) << Utf16ToUtf8(keyword);
    }
  }
}

TEST(ShippedKeywords, OrdinaryPathsGiveNoHit) {
  const std::vector<std::string> paths = testing::ReadListLines(kOrdinaryPathsList);
  // A list that came back empty or cut short would otherwise pass unnoticed.
  ASSERT_GE(paths.size(), 200u);
  for (const std::string& path : paths) EXPECT_FALSE(Hits(Utf8ToUtf16(path))) << path;
}

TEST(ShippedKeywords, ObsceneNamesHit) {
  for (const char16_t* path : {
           u"/home/user/下载/色情视频合集/01.mp4",
           u"D:\\电影\\三级片\\香港经典.rmvb",
           u"/media/usb/亂倫小說.txt",
           u"/media/usb/激情視頻/a.avi",
           u"/data/偷拍/公园.jpg",
           u"/home/user/Videos/PornHub_best_of.mp4",
           u"/home/user/HENTAI/collection/001.jpg",
           u"/tmp/sex-tape.avi",
           u"/tmp/Blow Job 2.wmv",
           u"/tmp/uncut/gang_bang.mp4",
           u"C:\\Users\\x\\Desktop\\NSFW\\pic.gif",
           u"/srv/share/无码高清/xyz.mp4",
       }) {
    EXPECT_TRUE(Hits(path)) << Utf16ToUtf8(path);
  }
}

}  // namespace
}  // namespace quillane
