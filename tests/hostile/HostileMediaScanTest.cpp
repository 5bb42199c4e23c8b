// quillane-scan --content over trees that hold one picture or video made to hurt its decoder
// beside ordinary pictures, under the address-space cap a user may set (ulimit -v 500000): the
// scan ends as usual, the hostile file is skipped for the reason that fits it, its decoder
// dies with it if it must, and everything else comes out as it does without it.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "FixturePaths.h"
#include "HostileMedia.h"
#include "ProcessTable.h"
#include "ScanProcess.h"
#include "ScanRecords.h"
#include "TempTree.h"

namespace quillane::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// As with `ulimit -v 500000`.
constexpr uint64_t kUserAddressSpace = uint64_t{500000} * 1024;
// Far longer than any of these scans takes: a hang check.
constexpr auto kWatchdog = 120s;
// Thousands of scans, each a pass over a 4096x4096 picture's blocks: minutes of decoding.
constexpr uint16_t kSlowSide = 4096;
constexpr int kSlowScans = 10000;

std::string Fixture(const char* name) {
  std::ifstream in(fs::path(kContentFixtures) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Workers a scan leaves behind become this process's children when the scan ends.
void AdoptOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

// Ordinary pictures, with and without the keyword in their names (a hit when the name's ending
// is one the keyword test looks at), and a text file that is a hit.
void AddOrdinaryFiles(const TempTree& tree) {
  tree.File("keywords.list", "secret\n");
  tree.File("scan/a/cat.png", Fixture("cat-224x224.png"));
  tree.File("scan/a/coffee.dat", Fixture("coffee-150x100.png"));
  tree.File("scan/m/rocket.png", Fixture("rocket-90x160.png"));
  tree.File("scan/z/secret-motorcycle.jpg", Fixture("motorcycle-300x200.png"));
  tree.File("scan/z/secret-notes.txt", "notes\n");
}

ProcessResult ScanWithin(const TempTree& tree, const char* jobs, uint64_t addressSpace) {
  ScanProcess scan({"--no-progress", "--jobs", jobs, "--keywords", "keywords.list", "--content",
                    "--content-all", "--json", "scan"},
                   tree.root(), false, addressSpace);
  return scan.Finish(kWatchdog);
}

// What a scan of the ordinary files alone writes, by type and path; made once.
const std::map<std::string, std::map<std::string, nlohmann::json>>& Alone() {
  static const auto alone = [] {
    TempTree tree;
    AddOrdinaryFiles(tree);
    const ProcessResult result = ScanWithin(tree, "1", 0);
    const std::vector<nlohmann::json> lines = JsonLines(result.out);
    std::map<std::string, std::map<std::string, nlohmann::json>> records;
    for (const char* type : {"hit", "checked"}) records[type] = Records(lines, type);
    return records;
  }();
  return alone;
}

struct HostileCase {
  const char* name;
  // Under scan/m/, beside an ordinary picture. "secret" makes it a hit, and the name's ending
  // one that the keyword test looks at, whatever the bytes are.
  const char* file;
  std::vector<uint8_t> (*make)(const TempTree& tree);
  const char* status;
};

class HostileMediaScan : public ::testing::TestWithParam<std::tuple<HostileCase, const char*>> {
 protected:
  HostileMediaScan() { AdoptOrphans(); }
};

TEST_P(HostileMediaScan, SkipsTheHostileFileAndChecksTheRestAsWithoutIt) {
  const auto& [c, jobs] = GetParam();
  TempTree tree;
  AddOrdinaryFiles(tree);
  const std::string hostile = std::string("scan/m/") + c.file;
  tree.File(hostile, Text(c.make(tree)));

  const ProcessResult result = ScanWithin(tree, jobs, kUserAddressSpace);
  ASSERT_EQ(result.exitCode, 1) << result.err;
  const std::vector<nlohmann::json> lines = JsonLines(result.out);
  std::map<std::string, nlohmann::json> hits = Records(lines, "hit");
  ASSERT_TRUE(hits.contains(hostile)) << result.out;
  EXPECT_EQ(hits[hostile]["content"]["status"], c.status);
  hits.erase(hostile);
  EXPECT_EQ(hits, Alone().at("hit"));
  EXPECT_EQ(Records(lines, "checked"), Alone().at("checked"));
  EXPECT_EQ(lines.back()["content"]["skipped"], 1);
  // Its workers ended with it, none left to this process.
  EXPECT_TRUE(ChildProcesses(getpid()).empty());
}

std::vector<uint8_t> Mp4(const TempTree& tree, uint32_t samples) {
  return Mp4Declaring(tree.Path("scratch.mp4"), samples);
}

const HostileCase kCases[] = {
    {"JpegFrameHeaderOf10000Squared", "secret.jpg",
     [](const TempTree&) { return JpegDeclaring(10000, 10000); }, "undecodable"},
    {"PngHeaderOf10000Squared", "secret.jpg",
     [](const TempTree&) { return PngDeclaring(10000, 10000); }, "undecodable"},
    {"PngHeaderOf60000Squared", "secret.jpg",
     [](const TempTree&) { return PngDeclaring(60000, 60000); }, "too_big"},
    {"GifScreenOf65535Squared", "secret.jpg",
     [](const TempTree&) { return GifScreenDeclaring(65535, 65535); }, "too_big"},
    {"GifFrameOf10000SquaredOnASmallScreen", "secret.jpg",
     [](const TempTree&) { return GifFrameDeclaring(10000, 10000); }, "undecodable"},
    {"WebpCanvasOf10000SquaredIn42Bytes", "secret.jpg",
     [](const TempTree&) { return WebpCanvasDeclaring(10000, 10000); }, "undecodable"},
    {"WebpLosslessOf10000SquaredIn42Bytes", "secret.jpg",
     [](const TempTree&) { return WebpLosslessDeclaring(10000, 10000); }, "undecodable"},
    {"BmpOf30000Squared", "secret.jpg", [](const TempTree&) { return BmpDeclaring(30000, 30000); },
     "too_big"},
    {"Mp4Of85MillionSamples", "secret.mp4",
     [](const TempTree& tree) { return Mp4(tree, 85'000'000); }, "undecodable"},
    {"JpegOfThousandsOfScans", "secret.jpg",
     [](const TempTree&) { return JpegRefinedOverAndOver(kSlowSide, kSlowScans); }, "timed_out"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileMediaScan,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values("1", "2")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_Jobs" +
                                  std::get<1>(info.param);
                         });

}  // namespace
}  // namespace quillane::test
