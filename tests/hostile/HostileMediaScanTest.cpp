// quillane-scan --content over trees that hold one picture or video made to hurt its decoder
// beside ordinary pictures, under the address-space cap a user may set (ulimit -v 500000): the
// scan ends as usual, the hostile file is skipped for the reason that fits it, its decoder
// dies with it if it must, and everything else comes out as it does without it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "HeifEncoding.h"
#include "HostileMedia.h"
#include "OrdinaryScan.h"
#include "PictureEncoding.h"
#include "ProcessTable.h"
#include "ScanProcess.h"
#include "ScanRecords.h"
#include "TempTree.h"

namespace quillane::test {
namespace {

using namespace std::chrono_literals;

// As with `ulimit -v 500000`; none under AddressSanitizer, whose shadow memory alone takes
// more address space than that (the workers' own caps still apply).
#if defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kUserAddressSpace = 0;
#else
constexpr uint64_t kUserAddressSpace = uint64_t{500000} * 1024;
#endif
// Far longer than any of these scans takes: a hang check.
constexpr auto kWatchdog = 120s;

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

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
  HostileMediaScan() { AdoptOrphanedWorkers(); }
};

TEST_P(HostileMediaScan, SkipsTheHostileFileAndChecksTheRestAsWithoutIt) {
  const auto& [c, jobs] = GetParam();
  TempTree tree;
  AddOrdinaryFiles(tree);
  const std::string hostile = std::string("scan/m/") + c.file;
  tree.File(hostile, Text(c.make(tree)));

  const ProcessResult result =
      ScanProcess(ContentScanArguments(jobs), tree.root(), false, kUserAddressSpace)
          .Finish(kWatchdog);
  ASSERT_EQ(result.exitCode, 1) << result.err;
  const std::vector<nlohmann::json> lines = JsonLines(result.out);
  std::map<std::string, nlohmann::json> hits = Records(lines, "hit");
  ASSERT_TRUE(hits.contains(hostile)) << result.out;
  EXPECT_EQ(hits[hostile]["content"]["status"], c.status);
  hits.erase(hostile);
  EXPECT_EQ(hits, OrdinaryRecordsAlone().at("hit"));
  EXPECT_EQ(Records(lines, "checked"), OrdinaryRecordsAlone().at("checked"));
  EXPECT_EQ(lines.back()["content"]["skipped"], 1);
  // Its workers ended with it, none left to this process.
  EXPECT_TRUE(ChildProcesses(getpid()).empty());
}

// Far more threads than a user's cap on address space holds, each of which would bring its
// network's buffers: the scan walks with as many as it holds and checks everything.
TEST(HostileMediaScanThreads, MoreThanTheAddressSpaceHoldsWalkAsManyAsItDoes) {
  AdoptOrphanedWorkers();
  TempTree tree;
  AddOrdinaryFiles(tree);
  const ProcessResult result =
      ScanProcess(ContentScanArguments("64"), tree.root(), false, kUserAddressSpace)
          .Finish(kWatchdog);
  ASSERT_EQ(result.exitCode, 1) << result.err;
  const std::vector<nlohmann::json> lines = JsonLines(result.out);
  EXPECT_EQ(Records(lines, "hit"), OrdinaryRecordsAlone().at("hit"));
  EXPECT_EQ(Records(lines, "checked"), OrdinaryRecordsAlone().at("checked"));
  EXPECT_TRUE(ChildProcesses(getpid()).empty());
}

// A small HEIF picture whose primary item claims `width` x `height`: refused from its boxes
// when that is too many pixels, by libheif when the coded picture is not that size.
std::vector<uint8_t> HeifDeclaring(HeifCodec codec, uint32_t width, uint32_t height) {
  return WithDeclaredSides(EncodeHeif(BlockPattern(128, 96), codec), width, height);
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
    {"HeicDeclaring60000Squared", "secret.jpg",
     [](const TempTree&) { return HeifDeclaring(HeifCodec::Hevc, 60000, 60000); }, "too_big"},
    {"AvifDeclaring10000Squared", "secret.jpg",
     [](const TempTree&) { return HeifDeclaring(HeifCodec::Av1, 10000, 10000); }, "undecodable"},
    {"Mp4Of85MillionSamples", "secret.mp4",
     [](const TempTree& tree) { return Mp4(tree, 85'000'000); }, "undecodable"},
    {"JpegOfThousandsOfScans", "secret.jpg", [](const TempTree&) { return JpegTakingMinutes(); },
     "timed_out"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileMediaScan,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values("1", "2")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_Jobs" +
                                  std::get<1>(info.param);
                         });

// The most memory the scan `pid` and its workers have had resident, each at its own peak and
// summed: never less than they held at any one time. Read from the process table every few
// milliseconds while it lives.
class PeakMemoryWatch {
 public:
  explicit PeakMemoryWatch(pid_t scan)
      : thread_([this, scan] {
          while (!stop_) {
            peaks_[scan] = std::max(peaks_[scan], PeakResidentBytes(scan));
            for (const pid_t worker : ChildProcesses(scan))
              peaks_[worker] = std::max(peaks_[worker], PeakResidentBytes(worker));
            std::this_thread::sleep_for(5ms);
          }
        }) {}
  ~PeakMemoryWatch() { Stop(); }

  uint64_t Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    uint64_t sum = 0;
    for (const auto& [pid, peak] : peaks_) sum += peak;
    return sum;
  }

 private:
  std::atomic<bool> stop_ = false;
  std::map<pid_t, uint64_t> peaks_;
  std::thread thread_;
};

// As many threads as hostile files, each of which may keep a worker busy at once: together the
// scan's processes stay within the 1.5 GiB the program allows itself.
TEST(HostileMediaScanMemory, EightHostileFilesWithEightJobsStayUnderOneAndAHalfGiB) {
  AdoptOrphanedWorkers();
  TempTree tree;
  AddOrdinaryFiles(tree);
  const std::vector<uint8_t> files[] = {
      JpegDeclaring(10000, 10000), PngDeclaring(10000, 10000), GifFrameDeclaring(10000, 10000),
      WebpCanvasDeclaring(10000, 10000), WebpLosslessDeclaring(10000, 10000), Mp4(tree, 85'000'000),
      // A picture of a hundred million pixels in a few bytes, decoded whole.
      JpegRefinedOverAndOver(10000, 1), JpegTakingMinutes()};
  int n = 0;
  for (const std::vector<uint8_t>& file : files)
    tree.File("scan/h/secret" + std::to_string(n++) + ".jpg", Text(file));

  ScanProcess scan(ContentScanArguments("8"), tree.root());
  PeakMemoryWatch watch(scan.Pid());
  const ProcessResult result = scan.Finish(kWatchdog);
  const uint64_t peak = watch.Stop();
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_LT(peak, uint64_t{3} << 29);
  RecordProperty("PeakResidentMiB", std::to_string(peak >> 20));
  EXPECT_EQ(Records(JsonLines(result.out), "checked"), OrdinaryRecordsAlone().at("checked"));
  EXPECT_TRUE(ChildProcesses(getpid()).empty());
}

}  // namespace
}  // namespace quillane::test
