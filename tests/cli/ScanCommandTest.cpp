#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FileMasks.h"
#include "FixturePaths.h"
#include "FolderScan.h"
#include "KeywordLineEncryption.h"
#include "RecordingHost.h"
#include "ScanProcess.h"
#include "ScanRecords.h"
#include "SignatureFile.h"
#include "TempTree.h"
#include "Unit_Tolvane_Function.h"
#include "Utf.h"

namespace quillane {
namespace {

const std::string kHitPrefix = "发现可疑文件:";

std::string StatusLine(size_t examined, size_t hits) {
  return "共扫描:" + std::to_string(examined) + "个文件 发现" + std::to_string(hits) +
         "个黄毒文件\n";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The warning lines of the program's standard error.
std::vector<std::string> Warnings(const std::string& err) {
  std::vector<std::string> warnings;
  for (const std::string& line : Lines(err))
    if (line.starts_with("quillane-scan: warning: ")) warnings.push_back(line);
  return warnings;
}

// A tree under "scan/" and a keyword list beside it; the program runs in the tree's root, so
// the paths it prints are relative and no keyword can meet the temporary folder's name.
class ScanCommandTest : public ::testing::Test {
 protected:
  std::string Keywords(const std::string& lines) const {
    tree.File("keywords.list", lines);
    return "keywords.list";
  }
  ProcessResult Scan(std::vector<std::string> args) const { return RunScan(args, tree.root()); }

  // Many files that all match "txt", with long names, so the output is far bigger than a pipe
  // holds: the program cannot finish while nobody reads it.
  void ManyHits() const {
    for (int i = 0; i < 5000; ++i)
      tree.File("scan/" + std::to_string(i) + std::string(150, 'x') + ".txt");
  }

  TempTree tree;
};

struct HitCase {
  const char* name;
  std::vector<std::string> files;  // under scan/
  std::string keywordLines;
  size_t examined;                // files that match the masks
  std::vector<std::string> hits;  // sorted, under scan/
};

class HitLines : public ScanCommandTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitLines, ListsEachHitAndTheStatusText) {
  const HitCase& c = GetParam();
  for (const std::string& file : c.files) tree.File("scan/" + file);
  const ProcessResult result =
      Scan({"--no-progress", "--keywords", Keywords(c.keywordLines), "scan"});

  std::vector<std::string> expected;
  for (const std::string& hit : c.hits) expected.push_back(kHitPrefix + "scan/" + hit);
  std::vector<std::string> lines = Lines(result.out);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(result.exitCode, c.hits.empty() ? 0 : 1);
  EXPECT_TRUE(result.err.ends_with(StatusLine(c.examined, c.hits.size()))) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, HitLines,
    ::testing::Values(HitCase{"NothingMatches", {"a/notes.txt", "b.jpg"}, "zzz\n", 2, {}},
                      HitCase{"CaseAndTraditionalFolding",
                              {"電影/x.avi", "Foo.JPG", "bar.txt", "foo.doc"},
                              "电影\nFOO\n",
                              3,
                              {"Foo.JPG", "電影/x.avi"}},
                      HitCase{"Wildcards",
                              {"avi/film.avi", "film.avi", "abc.txt", "ac.txt"},
                              "avi*\na?c\n",
                              4,
                              {"abc.txt", "avi/film.avi"}},
                      HitCase{"EmptyLineMatchesEverything",
                              {"a.txt", "b.doc", "c/d.mp4"},
                              "zzz\n\nqqq\n",
                              2,
                              {"a.txt", "c/d.mp4"}},
                      HitCase{"CrLfLineBreaks",
                              {"Foo.JPG", "foo2.gif"},
                              "\xEF\xBB\xBFjpg\r\nzzz\r\n",
                              2,
                              {"Foo.JPG"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ScanCommandTest, WarnsAboutEachEmptyKeyword) {
  tree.File("scan/a.txt");
  const ProcessResult result = Scan({"--keywords", Keywords("zzz\n\nqqq\n\n"), "scan"});
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_EQ(lines.size(), 3u) << result.err;
  EXPECT_NE(lines[0].find("line 2"), std::string::npos);
  EXPECT_NE(lines[1].find("line 4"), std::string::npos);
  for (const std::string& warning : {lines[0], lines[1]})
    EXPECT_TRUE(warning.starts_with("quillane-scan: warning: ")) << warning;
}

// The same hits in the same order as the walk run with the keyword loop, over links, hidden
// entries and odd names.
TEST_F(ScanCommandTest, AgreesWithTheWalkAndTheKeywordLoop) {
  for (const char* file :
       {"电影/a.avi", "電影/b.AVI", ".hidden/x.jpg", "deep/er/still/影.mp4", "film.avi/inner.txt",
        "Avi.rm", "x.rmvb", "a c.wmv", "n.torrent", "skip.doc", "tab\tname.gif", "q?.mpeg"})
    tree.File("scan/" + std::string(file));
  tree.Link(tree.Path("scan/电影"), "scan/link");
  tree.Link(tree.Path("scan"), "scan/deep/loop");
  const std::string lines = "電影\n影\nav?\na c\nrm*\n?.mpeg\n*name\n";
  const std::string list = Keywords(lines);

  RecordingHost reference;
  for (const std::string& line : Lines(lines)) reference.keywords.push_back(Utf8ToUtf16(line));
  ScanFolder(reference, MakeScanPath(tree.Path("scan")), ScanFileMasks, true);
  std::string expected;
  for (const std::string& event : reference.events)
    if (event.starts_with("hit ")) expected += kHitPrefix + event.substr(4) + "\n";

  const ProcessResult result = Scan({"--keywords", list, tree.Path("scan")});
  EXPECT_EQ(result.out, expected);
  EXPECT_TRUE(result.err.ends_with(StatusLine(reference.counted, Lines(expected).size())));
}

TEST_F(ScanCommandTest, WalksEachFolderInTurn) {
  tree.File("scan/one/a.txt");
  tree.File("scan/two/b.txt");
  const ProcessResult result = Scan({"--keywords", Keywords("txt\n"), "scan/two", "scan/one"});
  EXPECT_EQ(result.out, kHitPrefix + "scan/two/b.txt\n" + kHitPrefix + "scan/one/a.txt\n");
  EXPECT_TRUE(result.err.ends_with(StatusLine(2, 2)));
}

TEST_F(ScanCommandTest, ReadsTheEncryptedKeywordFile) {
  tree.File("scan/Foo.JPG");
  tree.File("scan/bar.txt");
  const std::string passPhrase = Utf16ToUtf8(DatabasePassPhrase());
  tree.File("keywords.dll", EncryptKeywordLine("zzz", passPhrase) + "\r\n" +
                                EncryptKeywordLine("foo", passPhrase) + "\r\n");
  const ProcessResult result = Scan({"--database", "keywords.dll", "scan"});
  EXPECT_EQ(result.out, kHitPrefix + "scan/Foo.JPG\n");
  EXPECT_EQ(result.exitCode, 1);
}

// A plain list given as the keyword file still loads by the file's rules (each line that does
// not decrypt is an empty keyword, which matches every file), but each such line is named.
TEST_F(ScanCommandTest, WarnsAboutEachLineOfTheKeywordFileThatDoesNotDecrypt) {
  tree.File("scan/a.txt");
  const std::string passPhrase = Utf16ToUtf8(DatabasePassPhrase());
  tree.File("keywords.dll", "zzz\r\n" + EncryptKeywordLine("foo", passPhrase) + "\r\n\r\n");
  const ProcessResult result = Scan({"--database", "keywords.dll", "scan"});
  EXPECT_EQ(result.out, kHitPrefix + "scan/a.txt\n");
  EXPECT_EQ(result.exitCode, 1);
  const std::vector<std::string> warnings = Warnings(result.err);
  ASSERT_EQ(warnings.size(), 2u) << result.err;
  EXPECT_NE(warnings[0].find("keywords.dll: line 1 "), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("keywords.dll: line 3 "), std::string::npos) << warnings[1];
}

// A line that decrypts to text holding a line break loads as its pieces; an empty piece
// matches every file, so that line is named too.
TEST_F(ScanCommandTest, WarnsAboutEachLineOfTheKeywordFileThatSplitsOffAnEmptyKeyword) {
  tree.File("scan/a.txt");
  const std::string passPhrase = Utf16ToUtf8(DatabasePassPhrase());
  tree.File("keywords.dll", EncryptKeywordLine("zzz", passPhrase) + "\r\n" +
                                EncryptKeywordLine("x\ny", passPhrase) + "\r\n" +
                                EncryptKeywordLine("\n", passPhrase) + "\r\n" +
                                EncryptKeywordLine("qqq\r", passPhrase) + "\r\n");
  const ProcessResult result = Scan({"--database", "keywords.dll", "scan"});
  EXPECT_EQ(result.out, kHitPrefix + "scan/a.txt\n");
  EXPECT_EQ(result.exitCode, 1);
  const std::vector<std::string> warnings = Warnings(result.err);
  ASSERT_EQ(warnings.size(), 2u) << result.err;
  EXPECT_EQ(warnings[0], "quillane-scan: warning: " + LineBreakLineText("keywords.dll", 3));
  EXPECT_EQ(warnings[1], "quillane-scan: warning: " + LineBreakLineText("keywords.dll", 4));
}

// Without --database the program loads the keyword file built beside it.
TEST_F(ScanCommandTest, ReadsTheKeywordFileBesideItself) {
  const std::string besideProgram =
      std::filesystem::path(kScanPath).replace_filename(kKeywordFileName).string();
  const SignatureLoad shipped = LoadSignatureFile(besideProgram, DatabasePassPhrase());
  ASSERT_EQ(shipped.status, SignatureLoad::Status::Loaded);
  size_t named = 0;
  for (const std::u16string& keyword : shipped.entries) {
    // Names that surely hit: plain keywords that folding leaves as they are.
    if (keyword.empty() || keyword.find_first_of(u"*?/") != keyword.npos ||
        ToSimplifiedChinese(keyword) != keyword)
      continue;
    tree.File("scan/" + Utf16ToUtf8(keyword) + ".txt");
    if (++named == 5) break;
  }
  tree.File("scan/plain.doc");

  const ProcessResult result = Scan({"scan"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Lines(result.out).size(), named);
  EXPECT_EQ(result.out, Scan({"--database", besideProgram, "scan"}).out);
}

struct ErrorCase {
  const char* name;
  std::vector<std::string> args;  // run in the tree's root, which holds scan/a.txt and list
  std::string says;               // the message after "quillane-scan: ", when it is fixed
  bool pointsToHelp = false;      // a usage error: a second line points to --help
};

class Errors : public ScanCommandTest, public ::testing::WithParamInterface<ErrorCase> {};

// One line naming what is wrong, and for a command line the program cannot take, a second
// pointing to --help.
TEST_P(Errors, SayWhatIsWrongAndExitTwo) {
  tree.File("scan/a.txt");
  tree.File("list", "txt\n");
  const ProcessResult result = Scan(GetParam().args);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_EQ(lines.size(), GetParam().pointsToHelp ? 2u : 1u) << result.err;
  EXPECT_TRUE(lines[0].starts_with("quillane-scan: ")) << lines[0];
  if (!GetParam().says.empty()) {
    EXPECT_EQ(lines[0], "quillane-scan: " + GetParam().says);
  }
  if (GetParam().pointsToHelp) {
    EXPECT_EQ(lines[1], "Try 'quillane-scan --help' for more information.");
  }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, Errors,
    ::testing::Values(
        ErrorCase{
            "MissingFolder", {"--keywords", "list", "missing"}, "missing: no such folder", false},
        ErrorCase{"MissingFolderAfterAGoodOne",
                  {"--keywords", "list", "scan", "missing"},
                  "missing: no such folder",
                  false},
        ErrorCase{"FileGivenAsFolder", {"--keywords", "list", "list"}, "list: not a folder", false},
        ErrorCase{
            "PathThroughAFile", {"--keywords", "list", "list/x"}, "list/x: no such folder", false},
        ErrorCase{"MissingKeywordList", {"--keywords", "nothing", "scan"}, "", false},
        ErrorCase{"FolderGivenAsKeywordList", {"--keywords", "scan", "scan"}, "", false},
        ErrorCase{"MissingKeywordFile", {"--database", "nothing.dll", "scan"}, "", false},
        ErrorCase{"FolderGivenAsKeywordFile", {"--database", "scan", "scan"}, "", false}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    UsageLines, Errors,
    ::testing::Values(ErrorCase{"UnknownOption", {"--bogus", "scan"}, "", true},
                      ErrorCase{"NoFolder", {"--keywords", "list"}, "", true},
                      ErrorCase{"NothingAtAll", {}, "", true},
                      ErrorCase{"JobsOutOfRange", {"--jobs", "0", "scan"}, "", true},
                      ErrorCase{"OptionWithoutItsValue", {"scan", "--keywords"}, "", true},
                      ErrorCase{"BothKindsOfList",
                                {"--database", "list", "--keywords", "list", "scan"},
                                "",
                                true}),
    [](const auto& info) { return info.param.name; });

// A threshold is a decimal number: nan would compare false with every score and turn every
// content hit off, so it is refused with inf and everything else that is not one.
ErrorCase ThresholdThatIsNotANumber(const char* name, const std::string& value) {
  return {name,
          {"--content", "--content-threshold", value, "scan"},
          "--content-threshold: not a number: '" + value + "'",
          true};
}

INSTANTIATE_TEST_SUITE_P(ContentThresholds, Errors,
                         ::testing::Values(ThresholdThatIsNotANumber("Nan", "nan"),
                                           ThresholdThatIsNotANumber("CapitalNan", "NAN"),
                                           ThresholdThatIsNotANumber("NegativeNan", "-nan"),
                                           ThresholdThatIsNotANumber("Inf", "inf"),
                                           ThresholdThatIsNotANumber("MinusInfinity", "-infinity"),
                                           ThresholdThatIsNotANumber("Word", "half"),
                                           ThresholdThatIsNotANumber("Empty", ""),
                                           ThresholdThatIsNotANumber("TrailingText", "0.5x"),
                                           ThresholdThatIsNotANumber("LeadingSpace", " 0.5"),
                                           ThresholdThatIsNotANumber("Hexadecimal", "0x1p-1"),
                                           ThresholdThatIsNotANumber("DecimalComma", "0,5")),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScanCommandTest, VersionAndHelp) {
  const ProcessResult version = Scan({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("quillane-scan ") + kVersionText + "\n");

  const ProcessResult help = Scan({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* text : {"Exit status", "退出码", "130", "--json", "--keywords", "--database",
                           "--no-progress", "--no-follow", "\\xNN", "\\u{202E}"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

// Columns a character takes in a terminal: two for the East Asian wide ones the help uses.
size_t Columns(char32_t c) {
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                    (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6);
  return wide ? 2 : 1;
}

TEST_F(ScanCommandTest, HelpFitsInSeventyNineColumns) {
  const ProcessResult help = Scan({"--help"});
  ASSERT_EQ(help.exitCode, 0);
  for (const std::string& line : Lines(help.out)) {
    size_t columns = 0;
    for (std::string_view rest = line; !rest.empty();) {
      char32_t c = 0;
      const size_t length = DecodeUtf8(rest, c);
      ASSERT_GT(length, 0u) << line;
      columns += Columns(c);
      rest.remove_prefix(length);
    }
    EXPECT_LE(columns, 79u) << line;
  }
}

struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // target, and where the link is
  std::string folder;                                      // given on the command line
  std::vector<std::string> hitsFollowing;                  // sorted
  std::vector<std::string> hitsNotFollowing;
};

class NoFollow : public ScanCommandTest, public ::testing::WithParamInterface<LinkCase> {};

// The tree holds scan/a/hit1.txt and, outside it, outside/hit2.txt.
TEST_P(NoFollow, LinksToFoldersBelowTheFolderGivenAreLeftAlone) {
  const LinkCase& c = GetParam();
  tree.File("scan/a/hit1.txt");
  tree.File("outside/hit2.txt");
  for (const auto& [target, at] : c.links) tree.Link(target, at);
  const std::string list = Keywords("hit\n");
  for (const char* jobs : {"1", "3"}) {
    ProcessResult following = Scan({"--jobs", jobs, "--keywords", list, c.folder});
    std::vector<std::string> lines = Lines(following.out);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, c.hitsFollowing) << jobs << " jobs";

    ProcessResult notFollowing =
        Scan({"--no-follow", "--jobs", jobs, "--keywords", list, c.folder});
    EXPECT_EQ(notFollowing.exitCode, 1) << notFollowing.err;
    EXPECT_EQ(notFollowing.err, StatusLine(c.hitsNotFollowing.size(), c.hitsNotFollowing.size()));
    lines = Lines(notFollowing.out);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, c.hitsNotFollowing) << jobs << " jobs";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, NoFollow,
    ::testing::Values(LinkCase{"OutOfTheTree",
                               {{"../outside", "scan/out"}},
                               "scan",
                               {kHitPrefix + "scan/a/hit1.txt", kHitPrefix + "scan/out/hit2.txt"},
                               {kHitPrefix + "scan/a/hit1.txt"}},
                      // Named like a hit, but a folder: not examined as a file either.
                      LinkCase{
                          "NamedLikeAHit",
                          {{"../outside", "scan/hit3.txt"}},
                          "scan",
                          {kHitPrefix + "scan/a/hit1.txt", kHitPrefix + "scan/hit3.txt/hit2.txt"},
                          {kHitPrefix + "scan/a/hit1.txt"}},
                      LinkCase{"ToALinkToAFolder",
                               {{"outside", "hop"}, {"../hop", "scan/out"}},
                               "scan",
                               {kHitPrefix + "scan/a/hit1.txt", kHitPrefix + "scan/out/hit2.txt"},
                               {kHitPrefix + "scan/a/hit1.txt"}},
                      // A link to a file is a file, whatever the option.
                      LinkCase{"ToAFile",
                               {{"../outside/hit2.txt", "scan/hit3.txt"}},
                               "scan",
                               {kHitPrefix + "scan/a/hit1.txt", kHitPrefix + "scan/hit3.txt"},
                               {kHitPrefix + "scan/a/hit1.txt", kHitPrefix + "scan/hit3.txt"}},
                      // The folder given is entered even when it is a link, as find -H does.
                      LinkCase{"GivenFolderIsALink",
                               {{"scan", "start"}, {"../outside", "scan/out"}},
                               "start",
                               {kHitPrefix + "start/a/hit1.txt", kHitPrefix + "start/out/hit2.txt"},
                               {kHitPrefix + "start/a/hit1.txt"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ScanCommandTest, JsonNamesTheFirstKeywordOfTheList) {
  for (const char* file : {"Foo.JPG", "電影/x.avi", "plain.txt"})
    tree.File("scan/" + std::string(file));
  const ProcessResult result =
      Scan({"--json", "--keywords", Keywords("zzz\nfoo\nJPG\n电影\n"), "scan"});
  EXPECT_EQ(result.exitCode, 1);

  const std::vector<nlohmann::json> objects = JsonLines(result.out);
  ASSERT_EQ(objects.size(), 3u) << result.out;
  std::map<std::string, std::string> keywordOf;
  for (size_t i = 0; i + 1 < objects.size(); ++i) {
    EXPECT_EQ(objects[i]["type"], "hit");
    EXPECT_FALSE(objects[i].contains("path_base64"));  // valid names need no raw form
    keywordOf[objects[i]["path"]] = objects[i]["keyword"];
  }
  EXPECT_EQ(keywordOf, (std::map<std::string, std::string>{{"scan/Foo.JPG", "foo"},
                                                           {"scan/電影/x.avi", "电影"}}));
  EXPECT_EQ(objects.back(), (nlohmann::json{{"type", "summary"},
                                            {"examined", 3},
                                            {"hits", 2},
                                            {"unreadable_folders", 0},
                                            {"interrupted", false}}));
}

TEST_F(ScanCommandTest, NameThatIsNotUtf8) {
  tree.File("scan/b\xff.txt");
  const std::string list = Keywords("b\n");

  const std::vector<nlohmann::json> objects =
      JsonLines(Scan({"--json", "--keywords", list, "scan"}).out);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]["path"], "scan/b\uFFFD.txt");
  EXPECT_EQ(objects[0]["path_base64"], "c2Nhbi9i/y50eHQ=");  // base64 of "scan/b\xff.txt"

  EXPECT_EQ(Scan({"--keywords", list, "scan"}).out, kHitPrefix + "scan/b\xff.txt\n");
}

struct EscapeCase {
  const char* name;
  std::string file;     // under scan/, a hit of the keyword "odd"
  std::string escaped;  // its path as a terminal shows it
};

class ControlCharacters : public ScanCommandTest,
                          public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(ControlCharacters, EscapedOnATerminalAndRawElsewhere) {
  const EscapeCase& c = GetParam();
  tree.File("scan/" + c.file);
  const std::string list = Keywords("odd\n");

  EXPECT_EQ(Scan({"--keywords", list, "scan"}).out, kHitPrefix + "scan/" + c.file + "\n");

  ScanProcess terminal({"--no-progress", "--keywords", list, "scan"}, tree.root(), true);
  const ProcessResult shown = terminal.Finish();
  EXPECT_NE(shown.out.find(kHitPrefix + "scan/" + c.escaped + "\r\n"), std::string::npos)
      << shown.out;
  EXPECT_EQ(shown.out.find("\x1b[K"), std::string::npos);  // no progress line asked for
}

INSTANTIATE_TEST_SUITE_P(
    Names, ControlCharacters,
    ::testing::Values(EscapeCase{"Newline", "odd\nname.txt", "odd\\nname.txt"},
                      EscapeCase{"Tab", "odd\tname.txt", "odd\\tname.txt"},
                      EscapeCase{"Escape", "odd\x1b[31m.txt", "odd\\e[31m.txt"},
                      EscapeCase{"Bell", "odd\a.txt", "odd\\x07.txt"},
                      EscapeCase{"Backslash", "odd\\.txt", "odd\\\\.txt"},
                      EscapeCase{"InvalidByte", "odd\xff.txt", "odd\\xff.txt"},
                      EscapeCase{"C1Control", "odd\xc2\x9b.txt", "odd\\xc2\\x9b.txt"},
                      EscapeCase{"Chinese", "odd電影.txt", "odd電影.txt"},
                      EscapeCase{"RightToLeftOverride", "odd\u202Eiva.txt", "odd\\u{202E}iva.txt"},
                      EscapeCase{"ArabicLetterMark", "odd\u061C.txt", "odd\\u{061C}.txt"},
                      EscapeCase{"LeftToRightMark", "odd\u200E.txt", "odd\\u{200E}.txt"},
                      EscapeCase{"RightToLeftMark", "odd\u200F.txt", "odd\\u{200F}.txt"},
                      EscapeCase{"LeftToRightEmbedding", "odd\u202A.txt", "odd\\u{202A}.txt"},
                      EscapeCase{"PopDirectionalFormatting", "odd\u202C.txt", "odd\\u{202C}.txt"},
                      EscapeCase{"LeftToRightIsolate", "odd\u2066.txt", "odd\\u{2066}.txt"},
                      EscapeCase{"PopDirectionalIsolate", "odd\u2069.txt", "odd\\u{2069}.txt"},
                      EscapeCase{"ZeroWidthSpace", "odd\u200B.txt", "odd\\u{200B}.txt"},
                      EscapeCase{"ZeroWidthJoiner", "odd\u200D.txt", "odd\\u{200D}.txt"},
                      EscapeCase{"WordJoiner", "odd\u2060.txt", "odd\\u{2060}.txt"},
                      EscapeCase{"InvisiblePlus", "odd\u2064.txt", "odd\\u{2064}.txt"},
                      EscapeCase{"ByteOrderMark", "odd\uFEFF.txt", "odd\\u{FEFF}.txt"},
                      EscapeCase{"SoftHyphen", "odd\u00AD.txt", "odd\\u{00AD}.txt"},
                      EscapeCase{"LineSeparator", "odd\u2028.txt", "odd\\u{2028}.txt"},
                      EscapeCase{"ParagraphSeparator", "odd\u2029.txt", "odd\\u{2029}.txt"},
                      // Next to the escaped ones, but drawn: left as they are.
                      EscapeCase{"NarrowNoBreakSpace", "odd\u202F.txt", "odd\u202F.txt"},
                      EscapeCase{"EnDash", "odd\u2013.txt", "odd\u2013.txt"}),
    [](const auto& info) { return info.param.name; });

struct FolderMessageCase {
  const char* name;
  bool fileThere;    // a file of the folder's name
  std::string says;  // after the folder's name
};

class FolderMessages : public ScanCommandTest,
                       public ::testing::WithParamInterface<FolderMessageCase> {};

// A folder's name in a message is escaped on a terminal as in a hit, and written as it is
// elsewhere.
TEST_P(FolderMessages, EscapeTheNameOnATerminal) {
  const std::string folder = "odd\x1b[31m\u202Eiva";
  if (GetParam().fileThere) tree.File(folder);
  const std::string list = Keywords("txt\n");
  const std::vector<std::string> args = {"--no-progress", "--keywords", list, folder};

  const ProcessResult raw = Scan(args);
  EXPECT_EQ(raw.exitCode, 2);
  EXPECT_EQ(raw.err, "quillane-scan: " + folder + ": " + GetParam().says + "\n");

  ScanProcess terminal(args, tree.root(), true);
  const ProcessResult shown = terminal.Finish();
  EXPECT_EQ(shown.exitCode, 2);
  EXPECT_EQ(shown.out, "quillane-scan: odd\\e[31m\\u{202E}iva: " + GetParam().says + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderMessages,
                         ::testing::Values(FolderMessageCase{"Missing", false, "no such folder"},
                                           FolderMessageCase{"AFile", true, "not a folder"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScanCommandTest, ProgressLineOnlyOnATerminal) {
  tree.File("scan/a.txt");
  const std::string list = Keywords("zzz\n");
  ScanProcess terminal({"--keywords", list, "scan"}, tree.root(), true);
  EXPECT_NE(terminal.Finish().out.find("\r\x1b[K已检查 "), std::string::npos);
  EXPECT_EQ(Scan({"--keywords", list, "scan"}).err, StatusLine(1, 0));
}

struct StopCase {
  const char* name;
  std::vector<int> signals;
  int exitCode;
};

class StopSignals : public ScanCommandTest, public ::testing::WithParamInterface<StopCase> {};

// The output pipe is full and unread when the signals come, so the walk is sure to be under
// way; every signal after the first is the same request, and the summary is always written.
TEST_P(StopSignals, WindDownAndSummarise) {
  ManyHits();
  ScanProcess scan({"--json", "--keywords", Keywords("txt\n"), "scan"}, tree.root());
  scan.WaitForOutput();
  for (const int signal : GetParam().signals) scan.Signal(signal);
  const ProcessResult result = scan.Finish();
  EXPECT_EQ(result.exitCode, GetParam().exitCode);

  const std::vector<nlohmann::json> objects = JsonLines(result.out);  // every line whole
  ASSERT_FALSE(objects.empty());
  const nlohmann::json& summary = objects.back();
  EXPECT_EQ(summary["type"], "summary");
  EXPECT_EQ(summary["interrupted"], true);
  const size_t hits = summary["hits"];
  EXPECT_EQ(hits, objects.size() - 1);
  EXPECT_EQ(summary["examined"], hits);
  EXPECT_LT(hits, 5000u);
  EXPECT_TRUE(result.err.ends_with(StatusLine(hits, hits))) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StopSignals,
    ::testing::Values(StopCase{"CtrlC", {SIGINT}, 130},
                      StopCase{"CtrlCThreeTimes", {SIGINT, SIGINT, SIGINT}, 130},
                      StopCase{"Terminate", {SIGTERM}, 143}, StopCase{"HangUp", {SIGHUP}, 129}),
    [](const auto& info) { return info.param.name; });

struct StalledReaderCase {
  const char* name;
  int signal;
  const char* jobs;
};

class StopWithAStalledReader : public ScanCommandTest,
                               public ::testing::WithParamInterface<StalledReaderCase> {};

// Nobody ever reads the output, so the program is blocked writing hits when the signal comes,
// or soon after it (the hits found before the stop are still due): the stop must end it all
// the same, with the summary on stderr. With several jobs the signal may come while any
// thread runs.
TEST_P(StopWithAStalledReader, EndsAndSummarises) {
  ManyHits();
  ScanProcess scan({"--jobs", GetParam().jobs, "--keywords", Keywords("txt\n"), "scan"},
                   tree.root());
  scan.WaitForOutput();
  scan.Signal(GetParam().signal);
  const ProcessResult result = scan.FinishLeavingOutputUnread(std::chrono::seconds(10));
  EXPECT_EQ(result.exitCode, 128 + GetParam().signal);
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_EQ(lines.size(), 1u) << result.err;
  EXPECT_TRUE(lines[0].starts_with("共扫描:")) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Signals, StopWithAStalledReader,
                         ::testing::Values(StalledReaderCase{"CtrlC", SIGINT, "1"},
                                           StalledReaderCase{"Terminate", SIGTERM, "1"},
                                           StalledReaderCase{"HangUp", SIGHUP, "1"},
                                           StalledReaderCase{"CtrlCWithThreeJobs", SIGINT, "3"},
                                           StalledReaderCase{"TerminateWithThreeJobs", SIGTERM,
                                                             "3"},
                                           StalledReaderCase{"HangUpWithThreeJobs", SIGHUP, "3"}),
                         [](const auto& info) { return info.param.name; });

// Folders of 200 hits with long names, beside those already there: the output far outgrows
// what a pipe holds, so a scan whose output nobody reads is still under way when its first
// block comes.
void AddFoldersOfHits(const TempTree& tree, int from, int to) {
  for (int folder = from; folder < to; ++folder)
    for (int file = 0; file < 200; ++file)
      tree.File("scan/f" + std::to_string(folder) + "/" + std::to_string(file) +
                std::string(150, 'x') + ".txt");
}

bool IsInOrderSubsequence(const std::vector<std::string>& part,
                          const std::vector<std::string>& whole) {
  auto next = whole.begin();
  for (const std::string& line : part) {
    next = std::find(next, whole.end(), line);
    if (next == whole.end()) return false;
    ++next;
  }
  return true;
}

struct MidScanStopCase {
  const char* name;
  const char* jobs;
  int signal;
};

class StopMidScan : public ScanCommandTest,
                    public ::testing::WithParamInterface<MidScanStopCase> {};

// The signal comes once the first block of hits is out, and the hits printed are some of the
// one-thread scan's, in its order, each counted in the summary, however many threads walk.
// The threads walk ahead of what is printed: when they walked the whole tree before the
// signal, the tree is made bigger.
TEST_P(StopMidScan, PrintsHitsInWalkOrderAndCountsThem) {
  const std::string list = Keywords("txt\n");
  int folders = 0;
  for (const int more : {50, 150}) {
    AddFoldersOfHits(tree, folders, folders + more);
    folders += more;
    const ProcessResult full = Scan({"--jobs", "1", "--keywords", list, "scan"});
    ASSERT_EQ(full.exitCode, 1) << full.err;
    const std::vector<std::string> all = Lines(full.out);
    ASSERT_EQ(all.size(), static_cast<size_t>(folders) * 200);

    ScanProcess scan({"--jobs", GetParam().jobs, "--keywords", list, "scan"}, tree.root());
    scan.WaitForOutput();
    scan.Signal(GetParam().signal);
    const ProcessResult stopped = scan.Finish();
    EXPECT_EQ(stopped.exitCode, 128 + GetParam().signal);
    const std::vector<std::string> printed = Lines(stopped.out);
    ASSERT_FALSE(printed.empty());
    EXPECT_TRUE(IsInOrderSubsequence(printed, all));
    EXPECT_TRUE(stopped.err.ends_with(StatusLine(printed.size(), printed.size()))) << stopped.err;
    if (printed.size() < all.size()) return;
  }
  FAIL() << "every scan ended before the signal came";
}

INSTANTIATE_TEST_SUITE_P(Jobs, StopMidScan,
                         ::testing::Values(MidScanStopCase{"OneJobCtrlC", "1", SIGINT},
                                           MidScanStopCase{"TwoJobsTerminate", "2", SIGTERM},
                                           MidScanStopCase{"FourJobsCtrlC", "4", SIGINT}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScanCommandTest, HelpOrVersionThatCannotBeWrittenIsAnError) {
  for (const char* option : {"--help", "--version"}) {
    const std::string command = std::string(kScanPath) + " " + option;
    EXPECT_EQ(WEXITSTATUS(std::system((command + " >/dev/full 2>/dev/null").c_str())), 2) << option;
    EXPECT_EQ(WEXITSTATUS(std::system((command + " >&- 2>/dev/null").c_str())), 2) << option;
    EXPECT_EQ(WEXITSTATUS(std::system((command + " >/dev/null").c_str())), 0) << option;
  }
}

// Far below the system's path limit, and find agrees on what there is to examine.
TEST_F(ScanCommandTest, FilesFarBelowThePathLimitAreExamined) {
  const std::string name(200, 'n');
  tree.DeepFile("scan", name, 1, "x.txt");
  tree.DeepFile("scan/" + name, name, 100, "命中.txt");
  tree.File("scan/top.txt");
  const ProcessResult result = Scan({"--keywords", Keywords("命中\n"), "scan"});
  ASSERT_EQ(result.exitCode, 1) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GT(lines[0].size(), 20000u);
  EXPECT_TRUE(lines[0].ends_with("/命中.txt"));

  const std::string find = "cd '" + tree.root() + "' && find scan -type f -name '*.txt' | wc -l";
  FILE* pipe = popen(find.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  size_t found = 0;
  ASSERT_EQ(fscanf(pipe, "%zu", &found), 1);
  pclose(pipe);
  EXPECT_EQ(found, 3u);
  EXPECT_EQ(result.err, StatusLine(found, 1));
}

// A tree of many folders, hits in most of them, and links across it, back up and to one
// another, so that many folders are met by several paths.
void ManyFoldersWithLinks(const TempTree& tree, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> folders{"scan"};
  for (int i = 0; i < 400; ++i) {
    const std::string parent = folders[random() % folders.size()];
    folders.push_back(parent + "/f" + std::to_string(i));
    tree.Folder(folders.back());
    if (random() % 4 != 0) tree.File(folders.back() + "/hit" + std::to_string(i) + ".txt");
    if (random() % 3 == 0) tree.File(folders.back() + "/plain" + std::to_string(i) + ".avi");
  }
  for (int i = 0; i < 120; ++i) {
    const std::string& from = folders[1 + random() % (folders.size() - 1)];
    tree.Link(tree.Path(folders[random() % folders.size()]), from + "/link" + std::to_string(i));
  }
}

TEST_F(ScanCommandTest, AnyNumberOfJobsPrintsWhatOneJobPrints) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    TempTree tree;
    ManyFoldersWithLinks(tree, seed);
    tree.File("keywords.list", "hit\n");
    for (const char* format : {"--no-progress", "--json"}) {
      const ProcessResult one =
          RunScan({format, "--jobs", "1", "--keywords", "keywords.list", "scan"}, tree.root());
      ASSERT_EQ(one.exitCode, 1) << one.err;
      ASSERT_GT(Lines(one.out).size(), 250u);
      for (const char* jobs : {"2", "3", "8"}) {
        const ProcessResult many =
            RunScan({format, "--jobs", jobs, "--keywords", "keywords.list", "scan"}, tree.root());
        EXPECT_EQ(many.out, one.out) << "seed " << seed << ", " << jobs << " jobs, " << format;
        EXPECT_EQ(many.err, one.err);
        EXPECT_EQ(many.exitCode, one.exitCode);
      }
    }
  }
}

TEST_F(ScanCommandTest, BrokenPipeEndsQuietly) {
  ManyHits();
  ScanProcess scan({"--keywords", Keywords("txt\n"), "scan"}, tree.root());
  scan.CloseOutput();
  const ProcessResult result = scan.Finish();
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.exitCode, 1);
}

}  // namespace
}  // namespace quillane
