/*
 * Checks UTF-16 lowercasing in place against listed pairs, among them surrogates with and without
 * a partner, and then the mapping of single units against it.
 */
#include <gtest/gtest.h>

#include "CaseMapping.h"

namespace quillane {
namespace {

struct LowerCase {
  const char* name;
  std::u16string text;
  std::u16string lowered;
};

class CaseMappingTest : public ::testing::TestWithParam<LowerCase> {};

// The mapping works in place, so the text must keep its number of units, even for U+0130, whose
// full Unicode lowercase is two characters.
TEST_P(CaseMappingTest, LowersEveryLetterAndKeepsTheLength) {
  std::u16string text = GetParam().text;
  LowerCaseInPlace(text);
  EXPECT_EQ(text, GetParam().lowered);
  EXPECT_EQ(text.size(), GetParam().text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Letters, CaseMappingTest,
    ::testing::Values(
        LowerCase{"Ascii", u"D:\\aBC.TXT", u"d:\\abc.txt"}, LowerCase{"Latin1", u"ÀÉÎÕÜ", u"àéîõü"},
        LowerCase{"Greek", u"ΣΟΦΊΑ", u"σοφία"}, LowerCase{"Cyrillic", u"ДОМ", u"дом"},
        LowerCase{"FullWidth", u"ＡＢＣ", u"ａｂｃ"}, LowerCase{"DottedCapitalI", u"\u0130", u"i"},
        LowerCase{"ChineseAndDigitsUnchanged", u"电影123_-", u"电影123_-"},
        LowerCase{"SupplementaryPairStaysPair", u"\U00010400x", u"\U00010428x"},
        LowerCase{"UnpairedSurrogatesUnchanged", std::u16string{u'\xD801', u'A', u'\xDC00'},
                  std::u16string{u'\xD801', u'a', u'\xDC00'}}),
    [](const auto& info) { return info.param.name; });

TEST(CaseMappingUnit, MatchesTheWholeTextMapping) {
  // The counter is wider than 16 bits, as a char16_t would wrap to 0 and never reach the limit.
  // Lone surrogates are covered too. ASSERT stops at the first mismatch.
  for (char32_t c = 0; c < 0x10000; ++c) {
    std::u16string one(1, static_cast<char16_t>(c));
    LowerCaseInPlace(one);
    ASSERT_EQ(one[0], LowerCaseUnit(static_cast<char16_t>(c)))
        << std::hex << static_cast<uint32_t>(c);
  }
}

}  // namespace
}  // namespace quillane
