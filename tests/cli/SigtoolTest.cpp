#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "FixturePaths.h"
#include "KeywordFileSupport.h"
#include "SignatureFile.h"
#include "SigtoolRun.h"
#include "TempTree.h"

namespace quillane {
namespace {

using testing::ReadFile;
using testing::RunTool;
using testing::ToolRun;

// The help of the tool and of each subcommand says everything in English and in Chinese, as
// quillane-scan's does, in lines that fit 79 columns (a Chinese character taking two).
TEST(Sigtool, HelpIsInEnglishAndChineseWithinSeventyNineColumns) {
  TempTree tree;
  struct HelpCase {
    std::vector<std::string> arguments;
    std::vector<std::string> texts;  // each said in both languages
  };
  for (const HelpCase& c :
       {HelpCase{{"--help"},
                 {"keyword file", "关键词库文件", "Exit status", "退出码", "Stopped by", "中止"}},
        HelpCase{{"build", "--help"}, {"Pass phrase", "密码", "as it stands", "原样"}},
        HelpCase{{"list", "--help"}, {"Keyword file to read", "要读取的关键词库文件"}}}) {
    const ToolRun run = RunTool(tree, c.arguments);
    ASSERT_EQ(run.exitCode, 0) << c.arguments[0];
    for (const std::string& text : c.texts)
      EXPECT_NE(run.out.find(text), std::string::npos) << c.arguments[0] << ": " << text;
    std::string line;
    for (std::istringstream lines(run.out); std::getline(lines, line);) {
      size_t columns = 0;
      for (const unsigned char byte : line) {
        if ((byte & 0xC0) == 0x80) continue;  // a byte that continues a character
        columns += byte >= 0xE0 ? 2 : 1;      // three bytes and more: the wide ones used here
      }
      EXPECT_LE(columns, 79u) << line;
    }
  }
}

TEST(Sigtool, BuildThenListGivesTheKeywordsBack) {
  TempTree tree;
  tree.File("list.txt",
            "# comment line\n"
            "色情视频\n"
            "\n"
            "  hentai  \r\n"
            "   # indented comment\n"
            "blow?job\n"
            "無碼\n");
  const ToolRun build = RunTool(tree, {"build", tree.Path("list.txt"), tree.Path("out.dll")});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  // The CR of a CR LF line end is no blank; the spaces around "hentai" are.
  EXPECT_EQ(build.err, "quillane-sigtool: warning: " + tree.Path("list.txt") +
                           ":4: blanks around the keyword were trimmed (build --literal keeps "
                           "them)\n");

  const std::string file = ReadFile(tree.Path("out.dll"));
  EXPECT_THAT(file, ::testing::MatchesRegex("([0-9A-F]{16})+\r\n([0-9A-F]{16})+\r\n"
                                            "([0-9A-F]{16})+\r\n([0-9A-F]{16})+\r\n"));

  const ToolRun list = RunTool(tree, {"list", tree.Path("out.dll")});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out, "色情视频\nhentai\nblow?job\n無碼\n");
  EXPECT_EQ(list.err, "黄毒库特征码:4条\n");
}

// Each keyword whose blanks are trimmed is named, whatever blank it was; comments, blank
// lines and keywords without blanks around them are not.
TEST(Sigtool, BuildWarnsAboutEachTrimmedKeyword) {
  TempTree tree;
  tree.File("list.txt",
            "plain\r\n"
            "\tleading tab\n"
            "trailing space \n"
            "   \n"
            "  # comment\n"
            "extra cr\r\r\n"
            "inner  blanks stay\n");
  const ToolRun build = RunTool(tree, {"build", "@/list.txt", "@/out.dll"});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  const auto warning = [&](int line) {
    return "quillane-sigtool: warning: " + tree.Path("list.txt") + ":" + std::to_string(line) +
           ": blanks around the keyword were trimmed (build --literal keeps them)\n";
  };
  EXPECT_EQ(build.err, warning(2) + warning(3) + warning(6));
  EXPECT_EQ(RunTool(tree, {"list", "@/out.dll"}).out,
            "plain\nleading tab\ntrailing space\nextra cr\ninner  blanks stay\n");
}

// With --literal every line is a keyword as it stands: blanks, '#' and empty lines included;
// only the line break (LF or CR LF) and a leading byte-order mark are not part of it.
TEST(Sigtool, BuildLiteralTakesEveryLineAsItStands) {
  TempTree tree;
  tree.File("list.txt",
            "\xEF\xBB\xBF# not a comment\n"
            "  two blanks  \r\n"
            "\n"
            "\ttab\n"
            "#\n"
            "last");
  const ToolRun build = RunTool(tree, {"build", "--literal", "@/list.txt", "@/out.dll"});
  ASSERT_EQ(build.exitCode, 0) << build.err;
  EXPECT_EQ(build.err, "quillane-sigtool: warning: " + tree.Path("list.txt") +
                           ":3: empty keyword, which matches every file\n");
  const ToolRun list = RunTool(tree, {"list", "@/out.dll"});
  EXPECT_EQ(list.out, "# not a comment\n  two blanks  \n\n\ttab\n#\nlast\n");
  EXPECT_EQ(list.err, "quillane-sigtool: warning: " + UndecryptedLineText(tree.Path("out.dll"), 3) +
                          "\n黄毒库特征码:6条\n");
  // Without --literal the same list loses its comments, its empty line and its blanks.
  ASSERT_EQ(RunTool(tree, {"build", "@/list.txt", "@/out.dll"}).exitCode, 0);
  EXPECT_EQ(RunTool(tree, {"list", "@/out.dll"}).out, "two blanks\ntab\nlast\n");
}

TEST(Sigtool, PassPhraseOptionChangesTheKey) {
  TempTree tree;
  tree.File("list.txt", "keyword one\nkeyword two\n");
  ASSERT_EQ(RunTool(tree, {"build", "--pass-phrase", "其他口令", tree.Path("list.txt"),
                           tree.Path("out.dll")})
                .exitCode,
            0);
  EXPECT_EQ(RunTool(tree, {"list", "--pass-phrase", "其他口令", tree.Path("out.dll")}).out,
            "keyword one\nkeyword two\n");
  const ToolRun withBuildSetting = RunTool(tree, {"list", tree.Path("out.dll")});
  EXPECT_EQ(withBuildSetting.exitCode, 0);
  EXPECT_NE(withBuildSetting.out, "keyword one\nkeyword two\n");
  EXPECT_EQ(withBuildSetting.err, "黄毒库特征码:2条\n");
}

// Lines that do not decrypt still load as empty entries, but each is named on stderr.
TEST(Sigtool, ListShowsEmptyEntriesAsEmptyLinesAndWarnsAboutEach) {
  TempTree tree;
  tree.File("k.dll", testing::LineFor(u"first", u"p") + "\r\n\r\nnot hex\r\n" +
                         testing::LineFor(u"last", u"p") + "\r\n");
  const ToolRun list = RunTool(tree, {"list", "--pass-phrase", "p", tree.Path("k.dll")});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out, "first\n\n\nlast\n");
  const auto warning = [&](std::size_t line) {
    return "quillane-sigtool: warning: " + UndecryptedLineText(tree.Path("k.dll"), line) + "\n";
  };
  EXPECT_EQ(list.err, warning(2) + warning(3) + "黄毒库特征码:4条\n");
}

// A line that decrypts to text holding a line break is split into its pieces as before; when
// a piece is empty the line is named too, once, among the others in line order.
TEST(Sigtool, ListWarnsAboutLinesWhoseKeywordSplitsOffAnEmptyOne) {
  TempTree tree;
  tree.File("k.dll", testing::LineFor(u"first", u"p") + "\r\n" + testing::LineFor(u"\n", u"p") +
                         "\r\nnot hex\r\n" + testing::LineFor(u"a\nb", u"p") + "\r\n" +
                         testing::LineFor(u"tail\r\n", u"p") + "\r\n");
  const ToolRun list = RunTool(tree, {"list", "--pass-phrase", "p", tree.Path("k.dll")});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out, "first\n\n\n\na\nb\ntail\n\n");
  const std::string path = tree.Path("k.dll");
  EXPECT_EQ(list.err, "quillane-sigtool: warning: " + LineBreakLineText(path, 2) + "\n" +
                          "quillane-sigtool: warning: " + UndecryptedLineText(path, 3) + "\n" +
                          "quillane-sigtool: warning: " + LineBreakLineText(path, 5) + "\n" +
                          "黄毒库特征码:8条\n");
}

TEST(Sigtool, BuildKeepsTheLongestLineAllowed) {
  TempTree tree;
  const std::string keyword(4096, 'k');
  tree.File("list.txt", "short\n" + keyword + "\n");
  ASSERT_EQ(RunTool(tree, {"build", "@/list.txt", "@/out.dll"}).exitCode, 0);
  EXPECT_EQ(RunTool(tree, {"list", "@/out.dll"}).out, "short\n" + keyword + "\n");
}

// Keywords the program would not load back as written are refused, naming the line and why.
struct RefusedList {
  const char* name;
  std::string list;
  int line;
  const char* reason;  // a part of the message
};

const RefusedList kRefusedLists[] = {
    {"CarriageReturns", "first\nx\r\ry\n", 2, "carriage return"},
    {"LoneCarriageReturn", "a\rb\n", 1, "carriage return"},
    {"ZeroWidthSpace", "ok\na\u200Bb\n", 2, "U+200B"},
    {"SoftHyphen", "ok\nsoft\u00ADhyphen\n", 2, "U+00AD"},
    {"ByteOrderMarkInside", "ok\nmore\n\uFEFFword\n", 3, "U+FEFF"},
    {"OnlyInvisible", "\u2060\n", 1, "U+2060"},
    {"Nul", std::string("a\0b\n", 4), 1, "NUL"},
    {"LineTooLong", "one\ntwo\n" + std::string(4097, 'k') + "\n", 3, "longer than 4096 bytes"},
    {"BlankLineTooLong", std::string(5000, ' ') + "\n", 1, "longer than 4096 bytes"},
};

class SigtoolRefusedKeyword : public ::testing::TestWithParam<RefusedList> {};

// --literal refuses the same keywords.
TEST_P(SigtoolRefusedKeyword, NamesTheLineAndTheReason) {
  TempTree tree;
  tree.File("list.txt", GetParam().list);
  for (const bool literal : {false, true}) {
    std::vector<std::string> arguments{"build", "@/list.txt", "@/out.dll"};
    if (literal) arguments.push_back("--literal");
    const ToolRun run = RunTool(tree, arguments);
    EXPECT_EQ(run.exitCode, 2) << literal;
    EXPECT_TRUE(run.err.starts_with("quillane-sigtool: " + tree.Path("list.txt") + ":" +
                                    std::to_string(GetParam().line) + ": "))
        << run.err;
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(tree.Path("out.dll")));
  }
}

INSTANTIATE_TEST_SUITE_P(Keywords, SigtoolRefusedKeyword, ::testing::ValuesIn(kRefusedLists),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailingRun {
  const char* name;
  std::vector<std::string> arguments;
};

const FailingRun kFailingRuns[] = {
    {"ListMissingFile", {"list", "@/none.dll"}},
    {"ListFolder", {"list", "@"}},
    {"BuildMissingList", {"build", "@/none.txt", "@/out.dll"}},
    {"BuildFromFifo", {"build", "@/fifo", "@/out.dll"}},
    {"BuildFromDevice", {"build", "/dev/null", "@/out.dll"}},
    {"BuildFromFolder", {"build", "@", "@/out.dll"}},
    {"BuildIntoMissingFolder", {"build", "@/list.txt", "@/no/such/folder/out.dll"}},
    {"BuildKeywordOutsideCodePage", {"build", "@/emoji.txt", "@/out.dll"}},
    {"BuildInvalidUtf8", {"build", "@/latin1.txt", "@/out.dll"}},
};

class SigtoolFailure : public ::testing::TestWithParam<FailingRun> {};

TEST_P(SigtoolFailure, ExitsWithTwoAndOneLineOnStderr) {
  TempTree tree;
  tree.File("list.txt", "keyword\n");
  tree.File("emoji.txt", "fine\n\xF0\x9F\x98\x80\n");
  tree.File("latin1.txt", "caf\xE9\n");
  // Opening a pipe to read waits for a writer: the type must be known first.
  ASSERT_EQ(mkfifo(tree.Path("fifo").c_str(), 0600), 0);
  const ToolRun run = RunTool(tree, GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.starts_with("quillane-sigtool: ")) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(std::filesystem::exists(tree.Path("out.dll")));
}

INSTANTIATE_TEST_SUITE_P(Errors, SigtoolFailure, ::testing::ValuesIn(kFailingRuns),
                         [](const auto& info) { return std::string(info.param.name); });

const FailingRun kUsageErrors[] = {
    {"NoCommand", {}},
    {"UnknownCommand", {"convert", "@/list.txt"}},
    {"MissingOperand", {"build", "@/list.txt"}},
    {"UnknownOption", {"list", "--bogus", "@/list.txt"}},
};

class SigtoolUsageError : public ::testing::TestWithParam<FailingRun> {};

TEST_P(SigtoolUsageError, ExitsWithTwoAndPointsToHelp) {
  TempTree tree;
  tree.File("list.txt", "keyword\n");
  const ToolRun run = RunTool(tree, GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.starts_with("quillane-sigtool: ")) << run.err;
  EXPECT_TRUE(run.err.ends_with("\nTry 'quillane-sigtool --help' for more information.\n"))
      << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(CommandLines, SigtoolUsageError, ::testing::ValuesIn(kUsageErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// Output that cannot be written is an error, reported before anything else is said: --help
// and list into a full disk or a closed stdout.
struct OutputFailure {
  const char* name;
  std::vector<std::string> arguments;
  const char* redirection;
};

const OutputFailure kOutputFailures[] = {
    {"HelpIntoFullDisk", {"--help"}, ">/dev/full"},
    {"HelpIntoClosedOutput", {"--help"}, ">&-"},
    {"ListIntoFullDisk", {"list", "@/k.dll"}, ">/dev/full"},
    {"ListIntoClosedOutput", {"list", "@/k.dll"}, ">&-"},
};

class SigtoolOutputFailure : public ::testing::TestWithParam<OutputFailure> {};

TEST_P(SigtoolOutputFailure, ExitsWithTwoAndSaysOnlyThat) {
  TempTree tree;
  tree.File("k.dll", testing::LineFor(u"keyword", DatabasePassPhrase()) + "\r\n");
  const ToolRun run = RunTool(tree, GetParam().arguments, {"", GetParam().redirection});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.starts_with("quillane-sigtool: cannot write the output")) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

// A reader that stops early (a pipe into head) is no error: the tool ends as if it had read all.
TEST(Sigtool, ListIntoAReaderThatStopsEarlySucceeds) {
  TempTree tree;
  std::string file;
  // Far more than a pipe holds, so the tool is still writing when head has gone.
  for (int i = 0; i < 20000; ++i)
    file += testing::LineFor(u"keyword", DatabasePassPhrase()) + "\r\n";
  tree.File("k.dll", file);
  const std::string command =
      "{ " + testing::ShellQuoted(kSigtoolPath) + " list " +
      testing::ShellQuoted(tree.Path("k.dll")) + " 2>" + testing::ShellQuoted(tree.Path("stderr")) +
      "; echo $? >" + testing::ShellQuoted(tree.Path("status")) + "; } | head -c 1 >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(tree.Path("status")), "0\n");
  EXPECT_EQ(ReadFile(tree.Path("stderr")), "黄毒库特征码:20000条\n");
}

INSTANTIATE_TEST_SUITE_P(Outputs, SigtoolOutputFailure, ::testing::ValuesIn(kOutputFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
