// quillane-scan --content while a decoder worker is busy with a picture that takes minutes to
// decode, with time enough given to wait for it: a worker killed from outside costs that file
// only, and a stop from the terminal ends the scan at once with the hits found so far. Neither
// waits for the decode.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FixturePaths.h"
#include "HostileMedia.h"
#include "OrdinaryScan.h"
#include "ProcessTable.h"
#include "ScanProcess.h"
#include "ScanRecords.h"
#include "TempTree.h"

namespace quillane::test {
namespace {

using namespace std::chrono_literals;

// Far shorter than the decode, far longer than a scan of the rest: a hang check.
constexpr auto kWatchdog = 30s;
const std::string kSlow = "scan/m/secret-slow.jpg";

// The worker of `scan` that holds `path` open, once one does; -1 when none has by the watchdog.
// A child the scan has forked but that has not yet become a decoder holds the scan's open files
// too, among them `path` while another thread hands it to its worker: that child is not the one.
pid_t WorkerDecoding(const ScanProcess& scan, const std::string& path) {
  const std::string decoder = std::filesystem::canonical(kDecoderPath);
  const auto end = std::chrono::steady_clock::now() + kWatchdog;
  while (std::chrono::steady_clock::now() < end) {
    for (const pid_t worker : ChildProcesses(scan.Pid()))
      if (HoldsOpen(worker, path) && ExecutablePath(worker) == decoder) return worker;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

std::vector<std::string> HitPaths(const std::string& out) {
  std::vector<std::string> paths;
  for (const nlohmann::json& line : JsonLines(out))
    if (line["type"] == "hit") paths.push_back(line["path"]);
  return paths;
}

// Whether every one of `some` is in `all`, in the same order.
bool IsInOrderWithin(const std::vector<std::string>& some, const std::vector<std::string>& all) {
  auto next = all.begin();
  for (const std::string& path : some) {
    next = std::find(next, all.end(), path);
    if (next == all.end()) return false;
    ++next;
  }
  return true;
}

// The ordinary files and, among them, a keyword hit that takes minutes to decode.
class StalledDecodeScan : public ::testing::TestWithParam<const char*> {
 protected:
  StalledDecodeScan() {
    AdoptOrphanedWorkers();
    AddOrdinaryFiles(tree_);
    const std::vector<uint8_t> slow = JpegTakingMinutes();
    tree_.File(kSlow, std::string(slow.begin(), slow.end()));
  }

  // Started, and busy with the slow picture, which it may take ten minutes over.
  pid_t StartScan(std::unique_ptr<ScanProcess>& scan) {
    scan = std::make_unique<ScanProcess>(
        ContentScanArguments(GetParam(), {"--content-timeout", "600"}), tree_.root());
    return WorkerDecoding(*scan, std::filesystem::canonical(tree_.Path(kSlow)));
  }

  TempTree tree_;
};

TEST_P(StalledDecodeScan, AWorkerKilledMidScanCostsOnlyItsFile) {
  std::unique_ptr<ScanProcess> scan;
  const pid_t worker = StartScan(scan);
  ASSERT_GT(worker, 0) << "no worker took the slow picture";
  kill(worker, SIGKILL);

  const ProcessResult result = scan->Finish(kWatchdog);
  ASSERT_EQ(result.exitCode, 1) << result.err;
  const std::vector<nlohmann::json> lines = JsonLines(result.out);
  std::map<std::string, nlohmann::json> hits = Records(lines, "hit");
  ASSERT_TRUE(hits.contains(kSlow)) << result.out;
  EXPECT_EQ(hits[kSlow]["content"]["status"], "decoder_failed");
  hits.erase(kSlow);
  EXPECT_EQ(hits, OrdinaryRecordsAlone().at("hit"));
  EXPECT_EQ(Records(lines, "checked"), OrdinaryRecordsAlone().at("checked"));
  EXPECT_TRUE(ChildProcesses(getpid()).empty());
}

TEST_P(StalledDecodeScan, AStopEndsTheScanWithTheHitsFoundSoFar) {
  // Every hit in walk order, from a scan that checks no content.
  const std::vector<std::string> all = HitPaths(
      RunScan({"--no-progress", "--keywords", "keywords.list", "--json", "scan"}, tree_.root())
          .out);
  const auto slowHit = std::find(all.begin(), all.end(), kSlow);
  ASSERT_NE(slowHit, all.end());

  std::unique_ptr<ScanProcess> scan;
  ASSERT_GT(StartScan(scan), 0) << "no worker took the slow picture";
  scan->Signal(SIGINT);
  const ProcessResult result = scan->Finish(kWatchdog);
  EXPECT_EQ(result.exitCode, 128 + SIGINT) << result.err;
  const std::vector<nlohmann::json> lines = JsonLines(result.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["interrupted"], true);
  const std::vector<std::string> hits = HitPaths(result.out);
  EXPECT_EQ(lines.back()["hits"], hits.size());
  // The slow picture was found a hit before its check began, and the hits come in walk order.
  EXPECT_NE(std::find(hits.begin(), hits.end(), kSlow), hits.end()) << result.out;
  EXPECT_TRUE(IsInOrderWithin(hits, all)) << result.out;
  // One thread has walked exactly the files before the slow one.
  if (std::string(GetParam()) == "1") {
    EXPECT_EQ(hits, std::vector(all.begin(), slowHit + 1));
  }
  EXPECT_TRUE(ChildProcesses(getpid()).empty());
}

INSTANTIATE_TEST_SUITE_P(Jobs, StalledDecodeScan, ::testing::Values("1", "2"),
                         [](const auto& info) { return std::string("Jobs") + info.param; });

}  // namespace
}  // namespace quillane::test
