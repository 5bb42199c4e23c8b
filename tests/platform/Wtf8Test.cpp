#include <gtest/gtest.h>

#include "Utf.h"
#include "Wtf8.h"

namespace quillane {
namespace {

struct Wtf8Case {
  const char* name;
  std::u16string utf16;
  std::string wtf8;
  std::u16string shown;  // the text AppendUtf8AsUtf16 makes of the bytes on Windows
};

// Elsewhere each encoded surrogate shows as three U+FFFD (see Utf.h).
std::u16string ShownHere(const std::u16string& onWindows) {
  if (EncodedSurrogateIsOneCharacter()) return onWindows;
  std::u16string shown;
  for (const char16_t unit : onWindows) shown.append(unit == u'\uFFFD' ? 3 : 1, unit);
  return shown;
}

class Wtf8Test : public ::testing::TestWithParam<Wtf8Case> {};

TEST_P(Wtf8Test, GoesBothWaysUnchangedAndShowsUnpairedSurrogatesAsReplacement) {
  const Wtf8Case& c = GetParam();
  EXPECT_EQ(Wtf8FromUtf16(c.utf16), c.wtf8);
  EXPECT_EQ(Utf16FromWtf8(c.wtf8), c.utf16);
  EXPECT_EQ(Utf8ToUtf16(c.wtf8), ShownHere(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Names, Wtf8Test,
    ::testing::Values(Wtf8Case{"Empty", u"", "", u""},
                      Wtf8Case{"Chinese", u"電影.avi", "電影.avi", u"電影.avi"},
                      Wtf8Case{"SurrogatePair", u"\U00010400", "\xF0\x90\x90\x80", u"\U00010400"},
                      Wtf8Case{"LoneLead", std::u16string{u'a', u'\xD800', u'b'},
                               "a\xED\xA0\x80"
                               "b",
                               u"a\uFFFDb"},
                      Wtf8Case{"LoneTrail", std::u16string{u'\xDFFF'}, "\xED\xBF\xBF", u"\uFFFD"},
                      // A trail before its lead is two unpaired surrogates, not a pair.
                      Wtf8Case{"TrailBeforeLead", std::u16string{u'\xDC00', u'\xD800'},
                               "\xED\xB0\x80\xED\xA0\x80", u"\uFFFD\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wtf8, BytesThatAreNotWtf8BecomeReplacement) {
  EXPECT_EQ(Utf16FromWtf8("a\xFF"
                          "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf16FromWtf8("\xED\xA0"), u"\uFFFD\uFFFD");  // a surrogate cut short
}

}  // namespace
}  // namespace quillane
