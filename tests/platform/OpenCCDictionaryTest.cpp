/*
 * Checks that a path with no usable dictionary behind it still gives a map, one that reports
 * itself not loaded and hands text back as it came.
 */
#include <gtest/gtest.h>

#include "OpenCCDictionary.h"
#include "SimplifiedChineseMap.h"

namespace quillane {
namespace {

struct BadDictionary {
  const char* name;
  const char* path;
};

class UnusableDictionary : public ::testing::TestWithParam<BadDictionary> {};

TEST_P(UnusableDictionary, LeavesTextUnchanged) {
  const SimplifiedChineseMap map(ReadCharacterDictionary(GetParam().path));
  EXPECT_FALSE(map.IsLoaded());
  // 電 and 體 have simplified forms, 电 and 体, so a map that did fold would fail the comparison.
  std::u16string text = u"電影體育.avi";
  map.MapInPlace(text);
  EXPECT_EQ(text, u"電影體育.avi");
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableDictionary,
                         ::testing::Values(BadDictionary{"Missing",
                                                         "/nonexistent/TSCharacters.ocd2"},
                                           // It exists, but is no dictionary.
                                           BadDictionary{"Damaged", "/proc/self/status"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillane
