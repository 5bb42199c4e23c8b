/*
 * Table tests for two steps of reading a keyword file: DetectEncoding picks the code page from the
 * first bytes and tells how long the mark is, and SplitLines cuts decoded text into lines. Each
 * table row becomes a named test of its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KeywordFileText.h"
#include "LineBreaks.h"

namespace quillane {
namespace {

using namespace std::string_literals;

struct SplitCase {
  const char* name;
  std::u16string text;
  std::vector<std::u16string> lines;
};

// A break ends a line, so a final one adds nothing, but a second one at the end closes an empty
// line. NUL ends the text: `b` before it still counts as a line, and a NUL right after a break
// adds none.
const SplitCase kSplitCases[] = {
    {"EmptyText", u"", {}},
    {"OneLineNoBreak", u"a", {u"a"}},
    {"FinalBreakAddsNoLine", u"a\r\n", {u"a"}},
    {"CrLf", u"a\r\nb", {u"a", u"b"}},
    {"LoneLf", u"a\nb\n", {u"a", u"b"}},
    {"LoneCr", u"a\rb\r", {u"a", u"b"}},
    {"BlankLineBetween", u"a\r\n\r\nb", {u"a", u"", u"b"}},
    {"TwoBreaksAtEndGiveEmptyLastLine", u"a\r\n\r\n", {u"a", u""}},
    {"OnlyABreak", u"\r\n", {u""}},
    {"CrCrLfLeavesEmptyLine", u"a\r\r\nb", {u"a", u"", u"b"}},
    {"LfCrIsTwoBreaks", u"a\n\rb", {u"a", u"", u"b"}},
    {"SpacesStayInTheLine", u" a \r\n", {u" a "}},
    {"NulEndsTheText", u"a\r\nb\0c\r\nd"s, {u"a", u"b"}},
    {"NulAfterBreakAddsNothing", u"a\r\n\0b"s, {u"a"}},
    {"NulFirst", u"\0a"s, {}},
};

class LineSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, GivesLines) { EXPECT_EQ(SplitLines(GetParam().text), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(Rules, LineSplitting, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EncodingCase {
  const char* name;
  std::string head;
  std::string codePage;
  size_t markLength;
};

// A mark's bytes stand in their own literal where hex digits follow, because a hex escape would
// take those digits as part of itself. Two of the three UTF-8 mark bytes are no mark, so the code
// page stays ANSI and the length 0.
const EncodingCase kEncodingCases[] = {
    {"Utf8Mark",
     "\xEF\xBB\xBF"
     "41",
     "UTF-8", 3},
    {"Utf16LeMark",
     "\xFF\xFE"
     "4\0"s,
     "UTF-16LE", 2},
    {"Utf16BeMark",
     "\xFE\xFF"
     "\0"
     "4"s,
     "UTF-16BE", 2},
    {"NoMark", "41", kAnsiCodePage, 0},
    {"Empty", "", kAnsiCodePage, 0},
    {"CutUtf8Mark", "\xEF\xBB", kAnsiCodePage, 0},
    {"Utf32LeMarkReadsAsUtf16Le", "\xFF\xFE\0\0"s, "UTF-16LE", 2},
};

class EncodingDetection : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingDetection, ChoosesCodePageAndSkipsMark) {
  const TextEncoding encoding = DetectEncoding(GetParam().head);
  EXPECT_EQ(encoding.codePage, GetParam().codePage);
  EXPECT_EQ(encoding.markLength, GetParam().markLength);
}

INSTANTIATE_TEST_SUITE_P(Marks, EncodingDetection, ::testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
