// quillane-scan --archives: the lines and records of hits inside archives, the summary's
// counts, the same output with any number of threads, and the content check inside archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "FixturePaths.h"
#include "ScanProcess.h"
#include "ScanRecords.h"
#include "TempTree.h"

namespace {

namespace fs = std::filesystem;
using archive_bytes::Make;
using archive_bytes::Zip;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A tree under "scan/" and a keyword list that "电影" names meet; the program runs in the
// tree's root, so the paths it prints are relative.
class ArchivesScan : public ::testing::Test {
 protected:
  ArchivesScan() { tree_.File("keywords.list", "电影\n"); }

  ProcessResult Scan(std::vector<std::string> options, const char* jobs = "1") const {
    std::vector<std::string> args{"--no-progress", "--jobs", jobs, "--keywords", "keywords.list"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("scan");
    return RunScan(args, tree_.root());
  }

  TempTree tree_;
};

TEST_F(ArchivesScan, ListsHitsInsideArchivesOnlyWhenAsked) {
  tree_.File("scan/资料.zip", Zip({{"2013/电影.avi", "x"}, {"2013/notes.txt", "x"}}));
  tree_.File("scan/电影.txt", "");

  const ProcessResult plain = Scan({});
  EXPECT_EQ(plain.exitCode, 1);
  EXPECT_EQ(plain.out, "发现可疑文件:scan/电影.txt\n");

  const ProcessResult archives = Scan({"--archives"});
  EXPECT_EQ(archives.exitCode, 1) << archives.err;
  // The order of the two files is the system's: both lines are there, once each.
  EXPECT_NE(archives.out.find("发现可疑文件:scan/资料.zip/2013/电影.avi\n"), std::string::npos);
  EXPECT_NE(archives.out.find("发现可疑文件:scan/电影.txt\n"), std::string::npos);
  EXPECT_NE(archives.err.find("共扫描:3个文件 发现2个黄毒文件"), std::string::npos) << archives.err;
  EXPECT_NE(archives.err.find("(archives: 1 read, 0 skipped)"), std::string::npos) << archives.err;
}

TEST_F(ArchivesScan, JsonNamesTheArchiveOnDiskAndTheEntryInside) {
  const std::string inner =
      Make(ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP, {{"电影/a.avi", "x"}});
  tree_.File("scan/a.zip", Zip({{"b.tar.gz", inner}, {"电影.txt", "x"}}));
  tree_.File("scan/locked.zip", Make(ARCHIVE_FORMAT_ZIP, ARCHIVE_FILTER_NONE, {{"x.txt", "x"}},
                                     "zip:encryption=zipcrypt", "password"));
  const ProcessResult result = Scan({"--archives", "--json"});
  ASSERT_EQ(result.exitCode, 1) << result.err;
  std::vector<nlohmann::json> hits;
  nlohmann::json summary;
  for (const nlohmann::json& line : JsonLines(result.out))
    (line["type"] == "summary" ? summary : hits.emplace_back()) = line;
  ASSERT_EQ(hits.size(), 2u) << result.out;
  EXPECT_EQ(hits[0]["path"], "scan/a.zip");
  EXPECT_EQ(hits[0]["inner"], nlohmann::json::array({"b.tar.gz", "电影/a.avi"}));
  EXPECT_EQ(hits[0]["keyword"], "电影");
  EXPECT_EQ(hits[1]["path"], "scan/a.zip");
  EXPECT_EQ(hits[1]["inner"], "电影.txt");
  EXPECT_EQ(summary["examined"], 3);
  EXPECT_EQ(summary["archives"]["read"], 3);
  EXPECT_EQ(summary["archives"]["skipped_by_reason"]["encrypted"], 1);
}

// Archives are read on the walking threads; what they hold comes out in walk order.
TEST_F(ArchivesScan, TheSameOutputWithAnyNumberOfThreads) {
  for (int folder = 0; folder < 6; ++folder)
    for (int i = 0; i < 8; ++i) {
      std::vector<archive_bytes::Entry> entries;
      for (int e = 0; e < 20; ++e)
        entries.push_back({"d" + std::to_string(e % 3) + "/电影" + std::to_string(e) + ".avi",
                           std::string(static_cast<size_t>(e * 100), 'x')});
      const std::string name = "scan/f" + std::to_string(folder) + "/a" + std::to_string(i);
      tree_.File(name + ".zip", Zip(entries));
      tree_.File(name + ".tgz",
                 Make(ARCHIVE_FORMAT_TAR_PAX_RESTRICTED, ARCHIVE_FILTER_GZIP, entries));
      tree_.File(name + "电影.txt", "");
    }
  const ProcessResult one = Scan({"--archives", "--json"}, "1");
  ASSERT_EQ(one.exitCode, 1) << one.err;
  for (const char* jobs : {"2", "4"}) {
    const ProcessResult many = Scan({"--archives", "--json"}, jobs);
    EXPECT_EQ(many.out, one.out) << "--jobs " << jobs;
  }
}

// A picture inside an archive is judged whatever its name, and said to be inside.
TEST_F(ArchivesScan, PicturesInsideArchivesAreChecked) {
  const std::string cat = ReadFile(fs::path(kContentFixtures) / "cat-224x224.png");
  tree_.File("scan/photos.zip", Zip({{"album/cat.dat", cat}, {"album/notes.txt", "x"}}));
  const ProcessResult result = Scan({"--archives", "--content", "--json", "--content-all"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::vector<nlohmann::json> lines = JsonLines(result.out);
  ASSERT_EQ(lines.size(), 2u) << result.out;
  EXPECT_EQ(lines[0]["type"], "checked");
  EXPECT_EQ(lines[0]["path"], "scan/photos.zip");
  EXPECT_EQ(lines[0]["inner"], "album/cat.dat");
  EXPECT_EQ(lines[0]["status"], "checked");
  EXPECT_EQ(lines[1]["content"]["pictures_checked"], 1);
}

}  // namespace
