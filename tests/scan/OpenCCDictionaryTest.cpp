/*
 * Checks that a map made from a missing or unreadable dictionary reports that it is not loaded and
 * passes text through unchanged.
 */
#include <gtest/gtest.h>

#include "OpenCCDictionary.h"
#include "SimplifiedChineseMap.h"

namespace quillane {
namespace {

TEST(SimplifiedChinese, MissingDictionaryLeavesTextUnchanged) {
  const SimplifiedChineseMap map(ReadCharacterDictionary("/nonexistent/TSCharacters.ocd2"));
  EXPECT_FALSE(map.IsLoaded());
  // A loaded map would turn 電 into 电, so equal text shows nothing was mapped.
  std::u16string text = u"電影.avi";
  map.MapInPlace(text);
  EXPECT_EQ(text, u"電影.avi");
}

TEST(SimplifiedChinese, DamagedDictionaryLeavesTextUnchanged) {
  // It exists, but is no dictionary.
  const SimplifiedChineseMap map(ReadCharacterDictionary("/proc/self/status"));
  EXPECT_FALSE(map.IsLoaded());
  std::u16string text = u"體育.avi";
  map.MapInPlace(text);
  EXPECT_EQ(text, u"體育.avi");
}

}  // namespace
}  // namespace quillane
