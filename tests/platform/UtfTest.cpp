#include <gtest/gtest.h>

#include "Utf.h"

namespace quillane {
namespace {

TEST(Utf, DecodesValidUtf8) {
  EXPECT_EQ(Utf8ToUtf16("abc"), u"abc");
  EXPECT_EQ(Utf8ToUtf16("视频/電影"), u"视频/電影");
  EXPECT_EQ(Utf8ToUtf16("\xF0\x90\x90\x80"), u"\U00010400");
}

TEST(Utf, ReplacesInvalidBytesWithReplacementCharacter) {
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");  // truncated sequence
  // An encoded surrogate: one unpaired surrogate of a Windows name, three bad bytes elsewhere.
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"),
            EncodedSurrogateIsOneCharacter() ? u"\uFFFD" : u"\uFFFD\uFFFD\uFFFD");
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

// Texts far longer than a line of a list: the conversion goes in pieces, and a character cut
// between two pieces must come out whole, in both directions.
TEST(Utf, LongTextsConvertWholeAcrossPieces) {
  for (const std::u16string_view character : {u"视", u"\U00010400"}) {
    std::u16string repeated(character);
    std::string repeatedUtf8 = Utf16ToUtf8(character);
    for (int i = 0; i < 24; ++i) {
      repeated += repeated;
      repeatedUtf8 += repeatedUtf8;
    }
    // After one two-byte character, so that the pieces' ends fall inside characters.
    const std::u16string text = u"é" + repeated;
    const std::string utf8 = "é" + repeatedUtf8;
    EXPECT_TRUE(Utf16ToUtf8(text) == utf8);
    EXPECT_TRUE(Utf8ToUtf16(utf8) == text);
  }
}

}  // namespace
}  // namespace quillane
