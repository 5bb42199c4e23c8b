/*
 * Runs the signature tool as a separate process and judges it by exit code, stdout, stderr and the
 * file it writes. Each test fills its own temporary tree, and RunTool sends both output streams to
 * files in that tree and reads them back. Building and listing are checked as a round trip, with
 * pass phrases that match and differ, and on input that must fail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DatabaseFixturePaths.h"
#include "KeywordFileSupport.h"
#include "TempTree.h"

namespace quillane {
namespace {

struct ToolRun {
  // Stays -1 when there is no exit code to report, which no expected code equals.
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode keeps CR LF as written, which the checks on the built file depend on.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Quoted(const std::string& argument) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ToolRun RunTool(const TempTree& tree, const std::vector<std::string>& arguments) {
  std::string command = Quoted(kSigtoolPath);
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  command += " >" + Quoted(tree.Path("stdout")) + " 2>" + Quoted(tree.Path("stderr"));
  const int status = std::system(command.c_str());
  // A shell ended by a signal has no exit code and gives -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(tree.Path("stdout")),
          ReadFile(tree.Path("stderr"))};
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

  const std::string file = ReadFile(tree.Path("out.dll"));
  // Four lines for the four keywords, so comments and the blank line leave nothing behind. Each
  // line is whole groups of 16 hex digits, one group per 8-byte DES block.
  EXPECT_THAT(file, ::testing::MatchesRegex("([0-9A-F]{16})+\r\n([0-9A-F]{16})+\r\n"
                                            "([0-9A-F]{16})+\r\n([0-9A-F]{16})+\r\n"));

  const ToolRun list = RunTool(tree, {"list", tree.Path("out.dll")});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out, "色情视频\nhentai\nblow?job\n無碼\n");
  EXPECT_EQ(list.err, "黄毒库特征码:4条\n");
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
  // Without the option the tool uses another key. Listing still succeeds and counts both lines,
  // but the text differs: a wrong pass phrase is not reported as an error.
  const ToolRun withBuildSetting = RunTool(tree, {"list", tree.Path("out.dll")});
  EXPECT_EQ(withBuildSetting.exitCode, 0);
  EXPECT_NE(withBuildSetting.out, "keyword one\nkeyword two\n");
  EXPECT_EQ(withBuildSetting.err, "黄毒库特征码:2条\n");
}

TEST(Sigtool, ListShowsEmptyEntriesAsEmptyLines) {
  TempTree tree;
  // The blank line and the one that is not hex each keep their place as an empty entry, so the
  // count is 4.
  tree.File("k.dll", testing::LineFor(u"first", u"p") + "\r\n\r\nnot hex\r\n" +
                         testing::LineFor(u"last", u"p") + "\r\n");
  const ToolRun list = RunTool(tree, {"list", "--pass-phrase", "p", tree.Path("k.dll")});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out, "first\n\n\nlast\n");
  EXPECT_EQ(list.err, "黄毒库特征码:4条\n");
}

struct FailingRun {
  const char* name;
  std::vector<std::string> arguments;  // "@" stands for the temporary folder
};

const FailingRun kFailingRuns[] = {
    {"ListMissingFile", {"list", "@/none.dll"}},
    {"ListFolder", {"list", "@"}},
    {"BuildMissingList", {"build", "@/none.txt", "@/out.dll"}},
    {"BuildIntoMissingFolder", {"build", "@/list.txt", "@/no/such/folder/out.dll"}},
    {"BuildKeywordOutsideCodePage", {"build", "@/emoji.txt", "@/out.dll"}},
    {"BuildInvalidUtf8", {"build", "@/latin1.txt", "@/out.dll"}},
    {"NoCommand", {}},
    {"UnknownCommand", {"convert", "@/list.txt"}},
    {"MissingOperand", {"build", "@/list.txt"}},
};

class SigtoolFailure : public ::testing::TestWithParam<FailingRun> {};

TEST_P(SigtoolFailure, ExitsWithTwoAndOneLineOnStderr) {
  TempTree tree;
  tree.File("list.txt", "keyword\n");
  // The second line is valid UTF-8, but code page 936 has no such character.
  tree.File("emoji.txt", "fine\n\xF0\x9F\x98\x80\n");
  // E9 opens a three-byte sequence in UTF-8, and the line feed after it cannot continue one.
  tree.File("latin1.txt", "caf\xE9\n");
  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string& argument : arguments)
    if (argument.starts_with("@")) argument = tree.root() + argument.substr(1);
  const ToolRun run = RunTool(tree, arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.starts_with("quillane-sigtool: ")) << run.err;
  // The first line break must be the last character, so there is exactly one line. Empty output
  // would pass here too, as npos equals 0 - 1 in size_t, but the prefix check above rules it out.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(run.out, "");
  // A failed build must leave no output file, not even a partial one.
  EXPECT_FALSE(std::filesystem::exists(tree.Path("out.dll")));
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Errors, SigtoolFailure, ::testing::ValuesIn(kFailingRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
