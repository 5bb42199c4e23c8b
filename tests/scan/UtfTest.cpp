/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions, with malformed input
 * replaced by U+FFFD.
 */
#include <gtest/gtest.h>

#include "Utf.h"

namespace quillane {
namespace {

TEST(Utf, DecodesValidUtf8) {
  EXPECT_EQ(Utf8ToUtf16("abc"), u"abc");
  EXPECT_EQ(Utf8ToUtf16("视频/電影"), u"视频/電影");
  // U+10400 lies above U+FFFF, so these four bytes become two UTF-16 units.
  EXPECT_EQ(Utf8ToUtf16("\xF0\x90\x90\x80"), u"\U00010400");
}

TEST(Utf, ReplacesInvalidBytesWithReplacementCharacter) {
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");          // truncated sequence
  // Each of the three bytes gets its own U+FFFD.
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
}

TEST(Utf, AppendsToExistingText) {
  std::u16string text = u"/tmp/";
  AppendUtf8AsUtf16("電\xFF", text);
  EXPECT_EQ(text, u"/tmp/電\uFFFD");
}

TEST(Utf, EncodesUtf16AndReplacesUnpairedSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"视频"), "视频");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', u'\xD800'}), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quillane
