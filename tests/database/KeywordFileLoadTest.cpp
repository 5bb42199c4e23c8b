/*
 * Runs keyword files through the whole path from disk to entries. Line encrypts a keyword to a hex
 * line, EncodeFile turns the joined text into bytes, TempTree holds the file, and
 * LoadSignatureFile returns a status, the entries and two lists of line numbers. The tests fix how
 * encodings, line breaks, NUL characters and undecryptable lines shape the entries, how missing
 * and unreadable files differ, and that big or binary files load. File lines are counted from 1,
 * and one line can add several entries, so an entry's index does not tell its line.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "KeywordFileSupport.h"
#include "SignatureFile.h"
#include "TempTree.h"
#include "Unit_Tolvane_ListBox_Encryption.h"

namespace quillane {
namespace {

using ::testing::ElementsAre;
using testing::FileEncoding;
using ::testing::IsEmpty;
using testing::LineFor;

using namespace std::string_literals;

constexpr std::u16string_view kPassPhrase = u"fixture phrase";

// Hex digits are ASCII, so widening each char to a UTF-16 unit loses nothing, and the result can
// be joined with breaks before the whole text is encoded.
std::u16string Line(std::u16string_view keyword) {
  const std::string line = LineFor(keyword, kPassPhrase);
  return std::u16string(line.begin(), line.end());
}

// Writes `text` as keywords.dll in the caller's tree and loads it with the fixture phrase. The
// caller keeps the tree, so it can still name the file in later checks, as the warnings test does.
SignatureLoad LoadText(const TempTree& tree, std::u16string_view text,
                       FileEncoding encoding = FileEncoding::NoMark) {
  tree.File("keywords.dll", testing::EncodeFile(text, encoding));
  return LoadSignatureFile(tree.Path("keywords.dll"), kPassPhrase);
}

// The same lines in every encoding give the same entries: keywords in Chinese and Latin,
// an empty line, a line that does not decrypt, and a duplicate. The two lines without a
// keyword are named.
class KeywordFileEncoding : public ::testing::TestWithParam<FileEncoding> {};

TEST_P(KeywordFileEncoding, GivesTheSameEntries) {
  TempTree tree;
  const std::u16string text = Line(u"色情视频") + u"\r\n\r\n" + Line(u"Hentai") + u"\r\nzz\r\n" +
                              Line(u"色情视频") + u"\r\n";
  const SignatureLoad load = LoadText(tree, text, GetParam());
  EXPECT_EQ(load.status, SignatureLoad::Status::Loaded);
  EXPECT_THAT(load.entries, ElementsAre(u"色情视频", u"", u"Hentai", u"", u"色情视频"));
  EXPECT_THAT(load.undecryptedLines, ElementsAre(2u, 4u));
}

std::string EncodingName(const ::testing::TestParamInfo<FileEncoding>& info) {
  switch (info.param) {
    case FileEncoding::Utf8Mark:
      return "Utf8Mark";
    case FileEncoding::Utf16LeMark:
      return "Utf16LeMark";
    case FileEncoding::Utf16BeMark:
      return "Utf16BeMark";
    case FileEncoding::NoMark:
      return "NoMark";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Marks, KeywordFileEncoding,
                         ::testing::Values(FileEncoding::Utf8Mark, FileEncoding::Utf16LeMark,
                                           FileEncoding::Utf16BeMark, FileEncoding::NoMark),
                         EncodingName);

// Files built from the lines A, B, C around different breaks.
struct FileCase {
  const char* name;
  std::u16string text;  // 'A', 'B', 'C' stand for the lines of the keywords a, b, c
  std::vector<std::u16string> entries;
  // Line numbers counted from 1, in rising order: a blank second line gives {2}.
  std::vector<std::size_t> undecryptedLines;
};

// Replaces each A, B or C by the encrypted line of its keyword and copies every other unit, NUL
// and breaks included. The pattern A, LF, zz becomes the hex line of a-keyword, an LF and zz.
// Literal text in a pattern must therefore avoid those three capitals.
std::u16string Expand(std::u16string_view pattern) {
  std::u16string text;
  for (const char16_t unit : pattern) {
    if (unit == u'A' || unit == u'B' || unit == u'C')
      text += Line(std::u16string(1, static_cast<char16_t>(unit - u'A' + u'a')) + u"-keyword");
    else
      text.push_back(unit);
  }
  return text;
}

const FileCase kFileCases[] = {
    {"Empty", u"", {}, {}},
    {"ThreeLinesFinalBreak", u"A\r\nB\r\nC\r\n", {u"a-keyword", u"b-keyword", u"c-keyword"}, {}},
    {"ThreeLinesNoFinalBreak", u"A\r\nB\r\nC", {u"a-keyword", u"b-keyword", u"c-keyword"}, {}},
    {"BlankSecondLine", u"A\r\n\r\nC\r\n", {u"a-keyword", u"", u"c-keyword"}, {2}},
    {"SpaceAtEndOfLine", u"A\r\nB \r\nC", {u"a-keyword", u"", u"c-keyword"}, {2}},
    {"BlankLineAtEnd", u"A\r\nB\r\n\r\n", {u"a-keyword", u"b-keyword", u""}, {3}},
    {"LoneLf", u"A\nB\nC\n", {u"a-keyword", u"b-keyword", u"c-keyword"}, {}},
    {"LoneCr", u"A\rB\rC", {u"a-keyword", u"b-keyword", u"c-keyword"}, {}},
    {"CrCrLf", u"A\r\r\nB", {u"a-keyword", u"", u"b-keyword"}, {2}},
    {"LfCr", u"A\n\rB", {u"a-keyword", u"", u"b-keyword"}, {2}},
    {"Duplicates",
     u"A\r\nA\r\nB\r\nA",
     {u"a-keyword", u"a-keyword", u"b-keyword", u"a-keyword"},
     {}},
    {"NulAfterLine", u"A\r\nB\0C\r\nC\r\n"s, {u"a-keyword", u"b-keyword"}, {}},
    {"NulAtStart", u"\0A\r\n"s, {}, {}},
    {"NulAfterBreak", u"A\r\n\0B"s, {u"a-keyword"}, {}},
    {"PlainWords", u"A\r\nplain words\r\nB\r\nzz", {u"a-keyword", u"", u"b-keyword", u""}, {2, 4}},
};

class KeywordFileLines : public ::testing::TestWithParam<FileCase> {};

TEST_P(KeywordFileLines, GiveEntries) {
  TempTree tree;
  const SignatureLoad load = LoadText(tree, Expand(GetParam().text));
  EXPECT_EQ(load.status, SignatureLoad::Status::Loaded);
  EXPECT_EQ(load.entries, GetParam().entries);
  EXPECT_EQ(load.undecryptedLines, GetParam().undecryptedLines);
}

INSTANTIATE_TEST_SUITE_P(Rules, KeywordFileLines, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordFile, NulInsideALineCutsTheLineThere) {
  TempTree tree;
  const std::u16string b = Line(u"a keyword of two blocks");
  // The cut falls after 16 hex digits, which is one whole block of 8 bytes, so the part before the
  // NUL decrypts by itself to the 8 characters `a keywor`.
  const std::u16string text = Line(u"first") + u"\r\n" + b.substr(0, 16) + u'\0' + b.substr(16);
  const SignatureLoad load = LoadText(tree, text);
  // Only the first block of the second line is read.
  EXPECT_THAT(load.entries, ElementsAre(u"first", u"a keywor"));
}

TEST(KeywordFile, HexLettersInEitherCaseGiveTheSameKeyword) {
  TempTree tree;
  std::u16string lower = Line(u"MixedCase");
  for (char16_t& unit : lower)
    if (unit >= u'A' && unit <= u'F') unit = static_cast<char16_t>(unit - u'A' + u'a');
  EXPECT_THAT(LoadText(tree, lower + u"\r\n" + Line(u"MixedCase")).entries,
              ElementsAre(u"MixedCase", u"MixedCase"));
}

// A keyword holding CR or LF is split again by the line rules, so the count rises. When one
// of the pieces is empty (it matches every file) the line is named for the warnings, though
// it decrypts.
struct BreakInKeyword {
  const char* name;
  std::u16string keyword;
  std::vector<std::u16string> entries;
  bool emptyPiece;
};

// The decrypted text is followed by the joining CR LF and then split. `one` plus LF becomes one,
// LF, CR LF: two breaks, so the pieces are `one` and an empty string. `one`, LF, `two` has no
// empty piece and gets no warning.
const BreakInKeyword kBreaksInKeywords[] = {
    {"Lf", u"one\ntwo", {u"before", u"one", u"two", u"after"}, false},
    {"Cr", u"one\rtwo", {u"before", u"one", u"two", u"after"}, false},
    {"CrLf", u"one\r\ntwo", {u"before", u"one", u"two", u"after"}, false},
    {"ShortLf", u"a\nb", {u"before", u"a", u"b", u"after"}, false},
    // LF, then the joining CR LF
    {"FinalLf", u"one\n", {u"before", u"one", u"", u"after"}, true},
    {"FinalCrBeforeJoiningBreak", u"one\r", {u"before", u"one", u"", u"after"}, true},
    {"FinalCrLf", u"one\r\n", {u"before", u"one", u"", u"after"}, true},
    {"TwoLf", u"one\n\ntwo", {u"before", u"one", u"", u"two", u"after"}, true},
    {"CrCr", u"one\r\rtwo", {u"before", u"one", u"", u"two", u"after"}, true},
    {"LfCr", u"one\n\rtwo", {u"before", u"one", u"", u"two", u"after"}, true},
    {"OnlyLf", u"\n", {u"before", u"", u"", u"after"}, true},
    {"OnlyCr", u"\r", {u"before", u"", u"", u"after"}, true},
    {"OnlyCrLf", u"\r\n", {u"before", u"", u"", u"after"}, true},
    {"LeadingLf", u"\ntwo", {u"before", u"", u"two", u"after"}, true},
};

class KeywordWithBreak : public ::testing::TestWithParam<BreakInKeyword> {};

TEST_P(KeywordWithBreak, BecomesSeveralEntries) {
  TempTree tree;
  const SignatureLoad load = LoadText(tree, Line(u"before") + u"\r\n" + Line(GetParam().keyword) +
                                                u"\r\n" + Line(u"after") + u"\r\n");
  EXPECT_EQ(load.entries, GetParam().entries);
  EXPECT_THAT(load.undecryptedLines, IsEmpty());
  EXPECT_EQ(load.lineBreakLines,
            GetParam().emptyPiece ? std::vector<std::size_t>{2} : std::vector<std::size_t>{});
  // The pieces one line gives are what it adds to the list.
  const std::vector<std::u16string> pieces = KeywordPieces(GetParam().keyword);
  // Dropping the first and last entry leaves the keyword's own pieces, which KeywordPieces must
  // give without a file.
  EXPECT_EQ(pieces, std::vector<std::u16string>(GetParam().entries.begin() + 1,
                                                GetParam().entries.end() - 1));
}

INSTANTIATE_TEST_SUITE_P(Rules, KeywordWithBreak, ::testing::ValuesIn(kBreaksInKeywords),
                         [](const auto& info) { return std::string(info.param.name); });

// Every line that gives an empty entry is named once, in line order, whatever the reason.
TEST(KeywordFile, WarningsNameEachLineThatGivesAnEmptyEntry) {
  TempTree tree;
  const std::u16string text = Line(u"first") + u"\r\n" + Line(u"\n") + u"\r\nzz\r\n" +
                              Line(u"two\n\npieces") + u"\r\n\r\n" + Line(u"a\nb") + u"\r\n" +
                              Line(u"end\r") + u"\r\n";
  const SignatureLoad load = LoadText(tree, text);
  EXPECT_THAT(load.entries, ElementsAre(u"first", u"", u"", u"", u"two", u"", u"pieces", u"", u"a",
                                        u"b", u"end", u""));
  EXPECT_THAT(load.undecryptedLines, ElementsAre(3u, 5u));
  EXPECT_THAT(load.lineBreakLines, ElementsAre(2u, 4u, 7u));
  const std::string path = tree.Path("keywords.dll");
  EXPECT_THAT(EmptyKeywordWarnings(load, path),
              ElementsAre(LineBreakLineText(path, 2), UndecryptedLineText(path, 3),
                          LineBreakLineText(path, 4), UndecryptedLineText(path, 5),
                          LineBreakLineText(path, 7)));
  EXPECT_NE(LineBreakLineText(path, 2).find(path + ": line 2 "), std::string::npos);
}

TEST(DecryptListFile, JoinsEveryResultWithCrLf) {
  TempTree tree;
  tree.File("k.dll",
            testing::EncodeFile(Line(u"a") + u"\r\n\r\n" + Line(u"b"), FileEncoding::NoMark));
  // Each result is followed by CR LF, the last one too: `a`, an empty line and `b` give three
  // breaks although the file has two.
  EXPECT_EQ(DecryptListFile(kPassPhrase, tree.Path("k.dll")), u"a\r\n\r\nb\r\n");
  tree.File("empty.dll");
  EXPECT_EQ(DecryptListFile(kPassPhrase, tree.Path("empty.dll")), u"");
}

TEST(DecryptListFile, ThrowsWhenTheFileCannotBeOpened) {
  TempTree tree;
  // This function throws on a missing file, where LoadSignatureFile reports Missing instead.
  EXPECT_THROW(DecryptListFile(kPassPhrase, tree.Path("none.dll")), std::system_error);
}

TEST(KeywordFile, WrongPassPhraseDoesNotGiveTheKeyword) {
  TempTree tree;
  tree.File("k.dll", testing::EncodeFile(Line(u"keyword") + u"\r\n", FileEncoding::NoMark));
  const SignatureLoad load = LoadSignatureFile(tree.Path("k.dll"), u"other phrase");
  // A wrong phrase is no load error: the line is still decrypted, to bytes that cannot be
  // predicted here, so only the absence of the keyword is checked.
  EXPECT_EQ(load.status, SignatureLoad::Status::Loaded);
  EXPECT_THAT(load.entries, ::testing::Not(::testing::Contains(u"keyword")));
}

TEST(KeywordFile, MissingWhenNoRegularFileIsThere) {
  TempTree tree;
  tree.Folder("folder.dll");
  tree.Link(tree.Path("nowhere"), "dangling.dll");
  tree.Link(tree.Path("folder.dll"), "to-folder.dll");
  tree.File("plain-file");
  // Covered are an absent name, a folder, a link to nothing, a link to a folder, a path that runs
  // through a plain file, and the empty path. Each counts as Missing, not as Unreadable.
  for (const std::string& path :
       {tree.Path("none.dll"), tree.Path("folder.dll"), tree.Path("dangling.dll"),
        tree.Path("to-folder.dll"), tree.Path("plain-file/below.dll"), std::string()}) {
    const SignatureLoad load = LoadSignatureFile(path, kPassPhrase);
    EXPECT_EQ(load.status, SignatureLoad::Status::Missing) << path;
    EXPECT_THAT(load.entries, IsEmpty()) << path;
  }
}

TEST(KeywordFile, LinkToAFileIsFollowed) {
  TempTree tree;
  tree.File("real.dll", testing::EncodeFile(Line(u"linked"), FileEncoding::NoMark));
  tree.Link(tree.Path("real.dll"), "link.dll");
  const SignatureLoad load = LoadSignatureFile(tree.Path("link.dll"), kPassPhrase);
  EXPECT_EQ(load.status, SignatureLoad::Status::Loaded);
  EXPECT_THAT(load.entries, ElementsAre(u"linked"));
}

// Run as an unprivileged user in a child process: a file it may not open, and a file in a
// folder it may not search, are there but unreadable.
TEST(KeywordFile, UnreadableWhenThereButNotPermitted) {
  TempTree tree;
  tree.File("closed.dll", testing::EncodeFile(Line(u"secret"), FileEncoding::NoMark));
  tree.File("locked/inside.dll", testing::EncodeFile(Line(u"secret"), FileEncoding::NoMark));
  ASSERT_EQ(chmod(tree.Path("closed.dll").c_str(), 0600), 0);
  ASSERT_EQ(chmod(tree.Path("locked").c_str(), 0700), 0);

  const pid_t child = fork();
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    if (geteuid() != getuid() || getuid() == 0) _exit(4);
    // Failures recorded by test macros in the child would not reach the parent, so they are
    // counted and passed on in the exit status.
    int failures = 0;
    for (const std::string& path : {tree.Path("closed.dll"), tree.Path("locked/inside.dll")}) {
      const SignatureLoad load = LoadSignatureFile(path, kPassPhrase);
      if (load.status != SignatureLoad::Status::Unreadable || !load.entries.empty()) ++failures;
    }
    // _exit runs no destructors or exit handlers, so `tree` is left to the parent. A status of 11
    // or 12 tells how many paths failed and does not clash with 3 and 4.
    _exit(failures == 0 ? 0 : 10 + failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && (WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 4))
    GTEST_SKIP() << "cannot run as another user here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
}

TEST(KeywordFile, UnreadableWhenReadingFails) {
  // A regular file by its attributes whose first read fails: the memory of this process at
  // address 0, which is never mapped.
  const SignatureLoad load = LoadSignatureFile("/proc/self/mem", kPassPhrase);
  EXPECT_EQ(load.status, SignatureLoad::Status::Unreadable);
  EXPECT_THAT(load.entries, IsEmpty());
}

// Large and binary files load in one pass: no crash, and the rules still hold.
TEST(KeywordFile, LargeFilesLoadInOnePass) {
  TempTree tree;
  {
    // 32 MiB without a break or NUL: one line that does not decrypt.
    std::ofstream out(tree.Path("garbage.dll"), std::ios::binary);
    const std::string chunk(1 << 20, 'x');
    // The stream closes at the end of this block, so the whole file is written before the load
    // starts.
    for (int i = 0; i < 32; ++i) out << chunk;
  }
  EXPECT_THAT(LoadSignatureFile(tree.Path("garbage.dll"), kPassPhrase).entries, ElementsAre(u""));

  {
    // 200 000 valid lines.
    const std::string line = LineFor(u"many", kPassPhrase) + "\r\n";
    std::ofstream out(tree.Path("many.dll"), std::ios::binary);
    for (int i = 0; i < 200000; ++i) out << line;
  }
  const SignatureLoad many = LoadSignatureFile(tree.Path("many.dll"), kPassPhrase);
  // This must be an ASSERT, because front and back on an empty vector are undefined.
  ASSERT_EQ(many.entries.size(), 200000u);
  EXPECT_EQ(many.entries.front(), u"many");
  EXPECT_EQ(many.entries.back(), u"many");
}

TEST(KeywordFile, BinaryFilesLoadUpToTheirFirstNul) {
  TempTree tree;
  std::mt19937 random(7);
  std::string bytes(8 << 20, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() % 255 + 1);  // no NUL yet
  // In the UTF-16 passes this byte starts a unit whose other byte is not zero, so that unit is not
  // a NUL; the checks below hold either way.
  bytes[4 << 20] = '\0';
  for (const char* mark : {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
    tree.File("binary.dll", mark + bytes);
    const SignatureLoad load = LoadSignatureFile(tree.Path("binary.dll"), kPassPhrase);
    EXPECT_EQ(load.status, SignatureLoad::Status::Loaded) << mark;
    // Random bytes almost never spell a whole hex line, so nearly every entry is empty.
    EXPECT_FALSE(load.entries.empty()) << mark;
  }
  // An odd number of bytes after a UTF-16 mark leaves half a unit at the end.
  tree.File("odd.dll",
            "\xFF\xFE"
            "A\0B"s);
  EXPECT_EQ(LoadSignatureFile(tree.Path("odd.dll"), kPassPhrase).status,
            SignatureLoad::Status::Loaded);
}

// A UTF-16 file of odd length: the stray last byte is half a unit and holds no character, so
// it neither adds an entry nor spoils the last line.
struct OddUtf16Case {
  const char* name;
  FileEncoding encoding;
  std::u16string text;
};

const OddUtf16Case kOddUtf16Cases[] = {
    {"LeAfterFinalBreak", FileEncoding::Utf16LeMark, u"A\r\nB\r\n"},
    {"LeAfterLastLine", FileEncoding::Utf16LeMark, u"A\r\nB"},
    {"BeAfterFinalBreak", FileEncoding::Utf16BeMark, u"A\r\nB\r\n"},
    {"BeAfterLastLine", FileEncoding::Utf16BeMark, u"A\r\nB"},
};

class OddUtf16File : public ::testing::TestWithParam<OddUtf16Case> {};

TEST_P(OddUtf16File, DropsTheStrayByte) {
  TempTree tree;
  // Padded with a zero byte in little-endian order, these would read as NUL, the hex digit 4 and
  // U+00FF, so each would act differently if the half unit were kept.
  for (const char stray : {'\0', '4', '\xFF'}) {
    tree.File("odd.dll", testing::EncodeFile(Expand(GetParam().text), GetParam().encoding) + stray);
    const SignatureLoad load = LoadSignatureFile(tree.Path("odd.dll"), kPassPhrase);
    EXPECT_THAT(load.entries, ElementsAre(u"a-keyword", u"b-keyword")) << int(stray);
    EXPECT_THAT(load.undecryptedLines, IsEmpty()) << int(stray);
  }
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, OddUtf16File, ::testing::ValuesIn(kOddUtf16Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordFile, DefaultPathIsBesideTheExecutable) {
  const std::string path = DefaultKeywordFilePath();
  // canonical resolves the /proc link, so the folder is that of the real executable, whatever the
  // working directory is.
  const std::filesystem::path expectedFolder =
      std::filesystem::canonical("/proc/self/exe").parent_path();
  EXPECT_EQ(std::filesystem::path(path).filename(), "Database_Official_Dic.dll");
  EXPECT_EQ(std::filesystem::path(path).parent_path(), expectedFolder);
}

}  // namespace
}  // namespace quillane
