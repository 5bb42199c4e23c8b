/*
 * Checks how text is made fit to show on a terminal, one character at a time. Each row pairs a
 * character's bytes with the text expected for them, and one test body serves the four groups:
 * characters that draw nothing, separators, controls with malformed bytes, and visible neighbours
 * that must pass unchanged. The groups work against each other: the first three fail if the
 * escaped set is too narrow, the last if a range reaches one character too far, as U+180F is
 * escaped while U+180A is not.
 */
#include <gtest/gtest.h>

#include <string>

#include "TerminalEscape.h"

namespace quillane {
namespace {

std::string Escaped(const std::string& bytes) {
  std::string out;
  // The function under test appends to its second argument, so starting from an empty string
  // leaves nothing but the escaped text to compare.
  AppendEscapedForTerminal(bytes, out);
  return out;
}

struct CharacterCase {
  // Becomes the last part of the test's name, so it must be unique within its group and made of
  // letters and digits, which GoogleTest requires of parameter names.
  const char* name;
  // Kept as bytes, not as a code point, so that a row can also hold input that is not valid UTF-8,
  // such as the lone byte FF or the surrogate ED A0 80.
  std::string character;  // UTF-8
  std::string shown;      // as a terminal gets it; the character itself when it is drawn
};

class TerminalEscape : public ::testing::TestWithParam<CharacterCase> {};

// Between two letters, so that an escape is seen to take the character's bytes and no more.
TEST_P(TerminalEscape, ShowsTheCharacterOrItsEscape) {
  EXPECT_EQ(Escaped("a" + GetParam().character + "b"), "a" + GetParam().shown + "b");
}

// Unicode's default-ignorable characters, at the ends of each of their ranges: drawn as nothing
// or reordering what follows, so a name holding one would show as another name.
INSTANTIATE_TEST_SUITE_P(
    DefaultIgnorable, TerminalEscape,
    ::testing::Values(CharacterCase{"SoftHyphen", "\u00AD", "\\u{00AD}"},
                      CharacterCase{"CombiningGraphemeJoiner", "\u034F", "\\u{034F}"},
                      CharacterCase{"ArabicLetterMark", "\u061C", "\\u{061C}"},
                      CharacterCase{"HangulChoseongFiller", "\u115F", "\\u{115F}"},
                      CharacterCase{"HangulJungseongFiller", "\u1160", "\\u{1160}"},
                      CharacterCase{"KhmerVowelInherentAq", "\u17B4", "\\u{17B4}"},
                      CharacterCase{"KhmerVowelInherentAa", "\u17B5", "\\u{17B5}"},
                      CharacterCase{"MongolianFreeVariationSelectorOne", "\u180B", "\\u{180B}"},
                      CharacterCase{"MongolianVowelSeparator", "\u180E", "\\u{180E}"},
                      CharacterCase{"MongolianFreeVariationSelectorFour", "\u180F", "\\u{180F}"},
                      CharacterCase{"ZeroWidthSpace", "\u200B", "\\u{200B}"},
                      CharacterCase{"RightToLeftMark", "\u200F", "\\u{200F}"},
                      CharacterCase{"LeftToRightEmbedding", "\u202A", "\\u{202A}"},
                      CharacterCase{"RightToLeftOverride", "\u202E", "\\u{202E}"},
                      CharacterCase{"WordJoiner", "\u2060", "\\u{2060}"},
                      CharacterCase{"Unassigned2065", "\xE2\x81\xA5", "\\u{2065}"},
                      CharacterCase{"PopDirectionalIsolate", "\u2069", "\\u{2069}"},
                      CharacterCase{"NominalDigitShapes", "\u206F", "\\u{206F}"},
                      CharacterCase{"HangulFiller", "\u3164", "\\u{3164}"},
                      CharacterCase{"VariationSelectorOne", "\uFE00", "\\u{FE00}"},
                      CharacterCase{"VariationSelectorSixteen", "\uFE0F", "\\u{FE0F}"},
                      CharacterCase{"ByteOrderMark", "\uFEFF", "\\u{FEFF}"},
                      CharacterCase{"HalfwidthHangulFiller", "\uFFA0", "\\u{FFA0}"},
                      CharacterCase{"UnassignedFFF0", "\xEF\xBF\xB0", "\\u{FFF0}"},
                      CharacterCase{"UnassignedFFF8", "\xEF\xBF\xB8", "\\u{FFF8}"},
                      CharacterCase{"ShorthandFormatLetterOverlap", "\U0001BCA0", "\\u{1BCA0}"},
                      CharacterCase{"ShorthandFormatUpStep", "\U0001BCA3", "\\u{1BCA3}"},
                      CharacterCase{"MusicalSymbolBeginBeam", "\U0001D173", "\\u{1D173}"},
                      CharacterCase{"MusicalSymbolEndPhrase", "\U0001D17A", "\\u{1D17A}"},
                      CharacterCase{"UnassignedE0000", "\xF3\xA0\x80\x80", "\\u{E0000}"},
                      CharacterCase{"LanguageTag", "\U000E0001", "\\u{E0001}"},
                      CharacterCase{"TagLatinSmallLetterA", "\U000E0061", "\\u{E0061}"},
                      CharacterCase{"VariationSelector256", "\U000E01EF", "\\u{E01EF}"},
                      CharacterCase{"UnassignedE0FFF", "\xF3\xA0\xBF\xBF", "\\u{E0FFF}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Not default-ignorable, yet hiding where a name differs or drawn as nothing by most terminals.
INSTANTIATE_TEST_SUITE_P(
    Separators, TerminalEscape,
    ::testing::Values(CharacterCase{"LineSeparator", "\u2028", "\\u{2028}"},
                      CharacterCase{"ParagraphSeparator", "\u2029", "\\u{2029}"},
                      CharacterCase{"InterlinearAnnotationAnchor", "\uFFF9", "\\u{FFF9}"},
                      CharacterCase{"InterlinearAnnotationTerminator", "\uFFFB", "\\u{FFFB}"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Controls, TerminalEscape,
    ::testing::Values(CharacterCase{"Newline", "\n", "\\n"}, CharacterCase{"Escape", "\x1b", "\\e"},
                      CharacterCase{"Bell", "\a", "\\x07"},
                      CharacterCase{"Delete", "\x7f", "\\x7f"},
                      CharacterCase{"C1Control", "\xc2\x9b", "\\xc2\\x9b"},
                      CharacterCase{"Backslash", "\\", "\\\\"},
                      CharacterCase{"InvalidByte", "\xff", "\\xff"},
                      CharacterCase{"EncodedSurrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

// Next to the escaped ones, but drawn: left as they are.
INSTANTIATE_TEST_SUITE_P(
    Drawn, TerminalEscape,
    ::testing::Values(CharacterCase{"CombiningDoubleBreveBelow", "\u035C", "\u035C"},
                      CharacterCase{"HangulJungseongA", "\u1161", "\u1161"},
                      CharacterCase{"KhmerVowelSignAa", "\u17B6", "\u17B6"},
                      CharacterCase{"MongolianNirugu", "\u180A", "\u180A"},
                      CharacterCase{"NarrowNoBreakSpace", "\u202F", "\u202F"},
                      CharacterCase{"IdeographicSpace", "\u3000", "\u3000"},
                      CharacterCase{"ObjectReplacementCharacter", "\uFFFC", "\uFFFC"},
                      CharacterCase{"MusicalSymbolCombiningFlagFive", "\U0001D172", "\U0001D172"},
                      CharacterCase{"MusicalSymbolCombiningAccent", "\U0001D17B", "\U0001D17B"},
                      CharacterCase{"Chinese", "電影", "電影"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
