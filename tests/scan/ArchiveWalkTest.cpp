// The names inside archives and torrents, met by the folder walk: which entries are examined
// and under what path, nesting, what is passed over and why, and hostile archives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "FileMasks.h"
#include "FixturePaths.h"
#include "FolderScan.h"
#include "FolderWalk.h"
#include "RecordingHost.h"
#include "TempTree.h"
#include "Utf.h"

namespace quillane {
namespace {

using archive_bytes::Entry;
using archive_bytes::Make;
using archive_bytes::Zip;

// Records archives read and passed over, and each finding's path in its archives.
class ArchiveHost : public RecordingHost {
 public:
  bool ReadsArchives() const override { return true; }
  void ArchiveRead(const ScanPath& archive) override { events.push_back("read " + archive.native); }
  void ArchiveSkipped(const ScanPath& item, ArchiveSkip reason) override {
    events.push_back("skipped " + std::string(ArchiveSkipName(reason)) + ' ' + item.native);
  }
  void ReportHit(const ScanFinding& finding) override {
    std::string line = "hit " + finding.file.native + " on " + FileOnDisk(finding).native;
    for (const std::string& entry : finding.inner) line += " | " + entry;
    events.push_back(line);
  }

  // The events other than the host's bookkeeping steps.
  std::vector<std::string> Notes() const {
    std::vector<std::string> notes;
    for (const std::string& e : events)
      if (e.rfind("test ", 0) == 0 || e.rfind("hit ", 0) == 0 || e.rfind("read ", 0) == 0 ||
          e.rfind("skipped ", 0) == 0)
        notes.push_back(e);
    return notes;
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Sep() { return std::string(1, kFolderSeparator); }

ScanPath RootOf(const TempTree& tree) {
  ScanPath root{tree.root(), {}};
  AppendUtf8AsUtf16(tree.root(), root.text);
  return root;
}

class ArchiveWalkTest : public ::testing::Test {
 protected:
  std::vector<std::string> Walk(ArchiveLimits limits = {}) {
    host_.keywords = {u"电影"};
    WalkRules rules;
    rules.archives = limits;
    FolderWalk walk(host_, ScanFileMasks, rules);
    walk.Walk(RootOf(tree_));
    return host_.Notes();
  }
  std::string In(const std::string& relative) const { return tree_.Path(relative); }
  // The notes about one file of the tree and what it holds, in walk order: the order of the
  // files of a folder is the system's.
  std::vector<std::string> NotesOn(const std::vector<std::string>& notes,
                                   const std::string& relative) const {
    const std::string path = In(relative);
    std::vector<std::string> on;
    for (const std::string& note : notes) {
      const std::string rest = note.substr(note.find(' ') + 1);
      const std::string item = rest.substr(
          rest.find(' ') == std::string::npos || note[0] != 's' ? 0 : rest.find(' ') + 1);
      if (item.compare(0, path.size(), path) == 0 &&
          (item.size() == path.size() || item[path.size()] == kFolderSeparator ||
           item[path.size()] == ' '))
        on.push_back(note);
    }
    return on;
  }

  TempTree tree_;
  ArchiveHost host_;
};

// Every format read gives the same entries, examined by their names under the archive's path,
// whatever the archive is called.
TEST_F(ArchiveWalkTest, EachFormatListsItsEntriesAsFiles) {
  const std::vector<Entry> entries = {
      {"2013/", ""}, {"2013/电影.avi", "not a film"}, {"notes.txt", "text"}, {"data.bin", "x"}};
  struct Case {
    const char* name;
    int format;
    int filter;
  };
  const Case cases[] = {
      {"zip", ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE},
      {"7z", ARCHIVE_FORMAT_7ZIP, ARCHIVE_FILTER_NONE},
      {"tar", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_NONE},
      {"tar.gz", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP},
      {"tar.bz2", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_BZIP2},
      {"tar.xz", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_XZ},
      {"tar.zst", ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_ZSTD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    tree.File("资料.dat", Make(c.format, c.filter, entries));
    ArchiveHost host;
    host.keywords = {u"电影"};
    FolderWalk walk(host, ScanFileMasks, {});
    walk.Walk(RootOf(tree));
    const std::string archive = tree.Path("资料.dat");
    const std::string film = archive + Sep() + "2013" + Sep() + "电影.avi";
    const std::string notes = archive + Sep() + "notes.txt";
    // 7z keeps its entries in an order of its own.
    std::vector<std::string> got = host.Notes();
    std::sort(got.begin(), got.end());
    std::vector<std::string> want = {"hit " + film + " on " + archive + " | 2013/电影.avi",
                                     "read " + archive, "test " + film, "test " + notes};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(host.counted, 2);
  }
}

// rar archives, which no free tool writes, written byte by byte from their published layout.
TEST_F(ArchiveWalkTest, RarArchivesOfBothVersions) {
  struct Case {
    const char* fixture;
    std::vector<std::string> notes;  // after the archive's path
  };
  const std::string film = Sep() + "资料" + Sep() + "电影.avi";
  const std::string readme = Sep() + "readme.txt";
  const Case cases[] = {
      {"rar4.rar", {"test" + readme, "test" + film, "hit" + film, "read"}},
      {"rar4-utf8.rar", {"test" + film, "hit" + film, "read"}},
      {"rar5.rar", {"test" + readme, "test" + film, "hit" + film, "read"}},
      {"rar4-encrypted-file.rar",
       {"test" + readme, "skipped encrypted" + Sep() + "秘密.avi", "test" + Sep() + "秘密.avi",
        "read"}},
      {"rar4-encrypted-headers.rar", {"skipped encrypted"}},
      {"rar5-encrypted-headers.rar", {"skipped encrypted"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    TempTree tree;
    tree.File("a.dat", ReadFile(std::string(kArchiveFixtures) + "/" + c.fixture));
    ArchiveHost host;
    host.keywords = {u"电影"};
    FolderWalk(host, ScanFileMasks, {}).Walk(RootOf(tree));
    // Each note without the archive's path, and a hit without what follows the entry's path.
    std::vector<std::string> got;
    const std::string archive = tree.Path("a.dat");
    for (std::string note : host.Notes()) {
      if (const size_t at = note.find(' ' + archive); at != std::string::npos)
        note.erase(at, archive.size() + 1);
      if (const size_t on = note.find(" on "); on != std::string::npos) note.resize(on);
      got.push_back(note);
    }
    EXPECT_EQ(got, c.notes);
  }
}

// A compressed file that is no tar is one entry, named as the file without the suffix.
TEST_F(ArchiveWalkTest, ALoneCompressedFileIsOneEntry) {
  tree_.File("电影.avi.gz", Make(ARCHIVE_FORMAT_RAW, ARCHIVE_FILTER_GZIP, {{"data", "bytes"}}));
  const std::string archive = In("电影.avi.gz");
  const std::string film = archive + Sep() + "电影.avi";
  EXPECT_EQ(Walk(), (std::vector<std::string>{"test " + film,
                                              "hit " + film + " on " + archive + " | 电影.avi",
                                              "read " + archive}));
  // gzip keeps an empty file too: an archive with nothing in it, not a broken one.
  TempTree empty;
  empty.File("empty.gz", Make(ARCHIVE_FORMAT_RAW, ARCHIVE_FILTER_GZIP, {{"data", ""}}));
  ArchiveHost host;
  FolderWalk(host, ScanFileMasks, {}).Walk(RootOf(empty));
  EXPECT_EQ(host.Notes(), std::vector<std::string>{"read " + empty.Path("empty.gz")});
}

// Archives inside archives are read three levels deep, the file on disk the first; each line
// names the entry in every archive.
TEST_F(ArchiveWalkTest, ArchivesInsideAreReadThreeLevelsDeep) {
  const std::string fourth = Zip({{"电影4.avi", "x"}});
  const std::string third = Zip({{"电影3.avi", "x"}, {"d.zip", fourth}});
  const std::string second =
      Make(ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_XZ, {{"c/c.zip", third}});
  tree_.File("a.zip", Zip({{"b.tar.xz", second}, {"电影1.avi", "x"}}));
  const std::string a = In("a.zip");
  const std::string b = a + Sep() + "b.tar.xz";
  const std::string c = b + Sep() + "c" + Sep() + "c.zip";
  const std::string film3 = c + Sep() + "电影3.avi";
  const std::string film1 = a + Sep() + "电影1.avi";
  EXPECT_EQ(Walk(),
            (std::vector<std::string>{
                "test " + film3, "hit " + film3 + " on " + a + " | b.tar.xz | c/c.zip | 电影3.avi",
                "skipped too_deep " + c + Sep() + "d.zip", "read " + c, "read " + b,
                "test " + film1, "hit " + film1 + " on " + a + " | 电影1.avi", "read " + a}));
}

// A zip of empty stored files whose names are given as bytes.
std::string ZipOfNames(const std::vector<std::string>& names) {
  const auto le = [](std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  std::string local;
  std::string central;
  for (const std::string& name : names) {
    const uint32_t offset = static_cast<uint32_t>(local.size());
    // Names that are UTF-8 beyond ASCII say so, as every zip maker of today marks them; the
    // others are left unmarked, as the Windows shell leaves its code page's names.
    const bool utf8 = IsValidUtf8(name) && std::any_of(name.begin(), name.end(), [](char c) {
                        return (static_cast<unsigned char>(c) & 0x80) != 0;
                      });
    const uint32_t flags = utf8 ? 0x0800 : 0;
    le(local, 0x04034b50, 4);
    le(local, 20, 2);  // version needed
    le(local, flags, 2);
    for (int field : {0, 0, 0}) le(local, field, 2);  // method, time, date
    for (int field : {0, 0, 0}) le(local, field, 4);  // crc, sizes: empty
    le(local, static_cast<uint32_t>(name.size()), 2);
    le(local, 0, 2);
    local += name;
    le(central, 0x02014b50, 4);
    le(central, 20, 2);
    le(central, 20, 2);
    le(central, flags, 2);
    for (int field : {0, 0, 0}) le(central, field, 2);
    for (int field : {0, 0, 0}) le(central, field, 4);
    le(central, static_cast<uint32_t>(name.size()), 2);
    for (int field : {0, 0, 0, 0}) le(central, field, 2);  // extra, comment, disk, attributes
    le(central, 0, 4);
    le(central, offset, 4);
    central += name;
  }
  std::string end;
  le(end, 0x06054b50, 4);
  le(end, 0, 2);
  le(end, 0, 2);
  le(end, static_cast<uint32_t>(names.size()), 2);
  le(end, static_cast<uint32_t>(names.size()), 2);
  le(end, static_cast<uint32_t>(central.size()), 4);
  le(end, static_cast<uint32_t>(local.size()), 4);
  le(end, 0, 2);
  return local + central + end;
}

// What a hostile archive claims is taken as text: nothing is resolved, and names that are not
// UTF-8 are read in code page 936 where they can be.
TEST_F(ArchiveWalkTest, EntryNamesAreShownAsTextBelowTheArchive) {
  const std::string gbkFilm = "\xB5\xE7\xD3\xB0.avi";  // 电影.avi in code page 936
  tree_.File("a.zip", ZipOfNames({"../../电影a.avi", "/etc/电影b.avi", "./x//电影c.avi", gbkFilm,
                                  "\x80.avi"}));
  const std::string a = In("a.zip") + Sep();
  Walk();
  EXPECT_EQ(host_.Tested(),
            (std::vector<std::string>{a + ".." + Sep() + ".." + Sep() + "电影a.avi",
                                      a + "etc" + Sep() + "电影b.avi",
                                      a + "x" + Sep() + "电影c.avi", a + "电影.avi", a + "€.avi"}));
}

TEST_F(ArchiveWalkTest, BrokenArchivesAreCountedAndTheWalkGoesOn) {
  const std::string whole = Zip({{"电影1.avi", "x"}, {"电影2.avi", std::string(5000, 'y')}});
  tree_.File("1-cut.zip", whole.substr(0, whole.size() / 2));
  tree_.File("2-junk.zip", "PK\x03\x04" + std::string(300, '\x02'));
  tree_.File("3-junk.torrent", "d4:infod4:name");
  tree_.File("4-ok.txt", "电影");
  tree_.File("电影5.avi", "");
  const std::vector<std::string> notes = Walk();
  // The cut zip lists what its start holds, and is counted as unreadable.
  const std::string cut = In("1-cut.zip");
  const std::string film = cut + Sep() + "电影1.avi";
  const std::vector<std::string> onCut = NotesOn(notes, "1-cut.zip");
  ASSERT_GE(onCut.size(), 3u);
  EXPECT_EQ(onCut[0], "test " + film);
  EXPECT_EQ(onCut[1], "hit " + film + " on " + cut + " | 电影1.avi");
  EXPECT_EQ(onCut.back(), "skipped unreadable " + cut);
  EXPECT_EQ(NotesOn(notes, "2-junk.zip"),
            (std::vector<std::string>{"skipped unreadable " + In("2-junk.zip")}));
  EXPECT_EQ(NotesOn(notes, "3-junk.torrent"),
            (std::vector<std::string>{"test " + In("3-junk.torrent"),
                                      "skipped unreadable " + In("3-junk.torrent")}));
  EXPECT_EQ(NotesOn(notes, "电影5.avi").back(),
            "hit " + In("电影5.avi") + " on " + In("电影5.avi"));
}

// A bomb is left at once however far it claims to go, and the walk goes on to the next file.
TEST_F(ArchiveWalkTest, ArchivesPastTheLimitsAreTooBig) {
  ArchiveLimits limits;
  limits.leastBudget = 1 << 20;
  limits.entries = 50;
  std::vector<Entry> many;
  for (int i = 0; i < 60; ++i) many.push_back({"f" + std::to_string(i) + ".txt", "x"});
  tree_.File("1-many.zip", Zip(many));
  tree_.File("2-zeros.zip", Zip({{"zeros.bin", std::string(3 << 20, '\0')}, {"电影.avi", "x"}}));
  tree_.File("2-zeros.tgz", Make(ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP,
                                 {{"zeros.bin", std::string(3 << 20, '\0')}, {"电影.avi", "x"}}));
  tree_.File("3-after.zip", Zip({{"电影.avi", "x"}}));
  const std::vector<std::string> notes = Walk(limits);
  const auto has = [&](const std::string& note) {
    return std::find(notes.begin(), notes.end(), note) != notes.end();
  };
  EXPECT_TRUE(has("skipped too_big " + In("1-many.zip")));
  EXPECT_TRUE(has("skipped too_big " + In("2-zeros.zip")));
  EXPECT_FALSE(has("read " + In("2-zeros.zip")));
  EXPECT_FALSE(has("test " + In("2-zeros.zip") + Sep() + "电影.avi"));
  EXPECT_TRUE(has("skipped too_big " + In("2-zeros.tgz")));
  EXPECT_FALSE(has("test " + In("2-zeros.tgz") + Sep() + "电影.avi"));
  EXPECT_TRUE(has("read " + In("3-after.zip")));
  EXPECT_TRUE(has("test " + In("3-after.zip") + Sep() + "电影.avi"));
}

// Names of encrypted entries are tested; their contents are passed over.
TEST_F(ArchiveWalkTest, EncryptedEntriesKeepTheirNamesAndSkipTheirContents) {
  const std::string inner = Zip({{"电影2.avi", "x"}});
  tree_.File("a.zip", Make(ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE,
                           {{"电影1.avi", "secret"}, {"b.zip", inner}}, "zip:encryption=zipcrypt",
                           "password"));
  const std::string a = In("a.zip");
  EXPECT_EQ(Walk(),
            (std::vector<std::string>{"skipped encrypted " + a + Sep() + "电影1.avi",
                                      "test " + a + Sep() + "电影1.avi",
                                      "hit " + a + Sep() + "电影1.avi on " + a + " | 电影1.avi",
                                      "skipped encrypted " + a + Sep() + "b.zip", "read " + a}));
}

// A torrent's files are listed under its name; a file that only looks bencoded is left alone.
TEST_F(ArchiveWalkTest, TorrentsListTheirFiles) {
  tree_.File("many.torrent",
             "d4:infod5:filesl"
             "d6:lengthi1e4:pathl4:201310:电影.aviee"
             "d6:lengthi1e4:pathl5:a.txtee"
             "e4:name4:packee");
  tree_.File("one.dat", "d4:infod6:lengthi1e4:name10:电影.aviee");
  tree_.File("other.dat", "d3:key5:valuee");
  const std::string many = In("many.torrent");
  const std::string one = In("one.dat");
  const std::string film = many + Sep() + "pack" + Sep() + "2013" + Sep() + "电影.avi";
  const std::vector<std::string> notes = Walk();
  EXPECT_EQ(NotesOn(notes, "many.torrent"),
            (std::vector<std::string>{"test " + many, "read " + many, "test " + film,
                                      "hit " + film + " on " + many + " | pack/2013/电影.avi",
                                      "test " + many + Sep() + "pack" + Sep() + "a.txt"}));
  EXPECT_EQ(
      NotesOn(notes, "one.dat"),
      (std::vector<std::string>{"read " + one, "test " + one + Sep() + "电影.avi",
                                "hit " + one + Sep() + "电影.avi on " + one + " | 电影.avi"}));
  EXPECT_TRUE(NotesOn(notes, "other.dat").empty());
}

// A stop ends the archive at its next entry.
TEST_F(ArchiveWalkTest, AStopEndsTheArchiveAtItsNextEntry) {
  std::vector<Entry> entries;
  for (int i = 0; i < 20; ++i) entries.push_back({"电影" + std::to_string(i) + ".avi", "x"});
  tree_.File("a.zip", Zip(entries));
  host_.onProcessMessages = [](RecordingHost& host) {
    if (host.counted == 3) host.stop = true;
  };
  const std::vector<std::string> notes = Walk();
  EXPECT_EQ(host_.counted, 3);
  EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                          [](const std::string& e) { return e.rfind("read ", 0) == 0; }),
            0);
}

}  // namespace
}  // namespace quillane
