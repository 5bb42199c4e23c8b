// What holds a decoder worker in on Windows: a worker that dies costs only the file it had, and
// the job it runs in limits its memory and its processes.
#include <windows.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentCheck.h"
#include "FixturePaths.h"
#include "ProbeWorker.h"
#include "TempTree.h"
#include "WorkerProcess.h"

namespace quillane {
namespace {

// Bounds each wait that should end sooner for another reason, so a hang shows up as a failed test
// and does not block the run.
constexpr std::chrono::milliseconds kWatchdog = std::chrono::seconds(60);
// 64 MiB, 67108864 bytes. The commit test asks for half of it and for four times it, one on each
// side of the limit.
constexpr uint64_t kGrowth = uint64_t{64} << 20;

// Ends this program's decoder workers; how many there were.
int KillWorkersOfThisProgram() {
  // The snapshot lists the processes of the whole system, so the loop has to pick out its own
  // children.
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  int killed = 0;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless dwSize holds the size of the structure beforehand.
  entry.dwSize = sizeof entry;
  for (bool more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    // Both conditions count: the parent id spares decoders started by other programs, and the name
    // spares other children of this test.
    if (entry.th32ParentProcessID != GetCurrentProcessId() ||
        _wcsicmp(entry.szExeFile, L"quillane-decoder.exe") != 0)
      continue;
    // Ending the process needs PROCESS_TERMINATE, and waiting on its handle needs SYNCHRONIZE.
    const HANDLE worker = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
    if (worker == nullptr) continue;
    // TerminateProcess returns before the process is gone, so a worker counts as killed only once
    // its handle is signalled.
    if (TerminateProcess(worker, 1) && WaitForSingleObject(worker, INFINITE) == WAIT_OBJECT_0)
      ++killed;
    CloseHandle(worker);
  }
  CloseHandle(snapshot);
  return killed;
}

// One checker takes four files in turn, and its worker is killed during the second. The third
// shows that a small picture is judged again afterwards. The fourth repeats the large picture
// undisturbed, which shows that the earlier failure came from the kill and not from the picture.
TEST(WorkerContainmentTest, AWorkerKilledMidFileCostsOnlyThatFile) {
  std::string error;
  const auto model = ContentModel::Load(kContentModelFile, error);
  ASSERT_NE(model, nullptr) << error;
  const TempTree tree;
  const std::filesystem::path cat = std::filesystem::path(kContentFixtures) / "cat-224x224.png";
  // The large picture keeps its worker busy long after it has been asked.
  const std::filesystem::path large =
      std::filesystem::path(kPictureFixtureFolder) / "quadrants-5000x4000.png";
  struct Step {
    std::filesystem::path picture;
    bool killed;
    ContentStatus status;
  };
  const Step steps[] = {{cat, false, ContentStatus::Checked},
                        {large, true, ContentStatus::DecoderFailed},
                        {cat, false, ContentStatus::Checked},
                        {large, false, ContentStatus::Checked}};
  ContentChecker checker(model, DecoderSettings{kDecoderPath});
  for (size_t i = 0; i < std::size(steps); ++i) {
    // The copies are named picture0 to picture3, without an extension, so the name gives Identify
    // no hint of the kind.
    const std::string path = tree.Path("picture" + std::to_string(i));
    std::filesystem::copy_file(steps[i].picture, path);
    const ReadableFile file(path);
    ASSERT_EQ(checker.Identify(file, path), ContentKind::Picture);
    int killed = 0;
    const auto giveUp = std::chrono::steady_clock::now() + kWatchdog;
    // The callback runs while Judge waits, which is what lets the kill land in the middle of a
    // decode. It tries again on each call until a worker has been killed, then leaves any later
    // one alone. Returning false once the watchdog time has passed asks Judge to stop.
    const std::optional<ContentVerdict> verdict = checker.Judge(file, ContentKind::Picture, [&] {
      if (steps[i].killed && killed == 0) killed = KillWorkersOfThisProgram();
      return std::chrono::steady_clock::now() < giveUp;
    });
    ASSERT_TRUE(verdict.has_value()) << i;
    EXPECT_EQ(killed, steps[i].killed ? 1 : 0) << i;
    EXPECT_EQ(verdict->status, steps[i].status) << i;
  }
}

// Wine 8 keeps no limit of a job but kill-on-close, reports none, and takes every process
// mitigation without applying it: what only Windows enforces is tested on Windows alone.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"); }

// The tests' own worker (ProbeWorker.cpp), started as the decoder worker is.
class ProbedWorkerTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a worker or a file.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(worker_.Start(QUILLANE_PROBE_WORKER, error)) << error;
    // The request's file: any file will do.
    file_ = ReadableFile(kContentModelFile);
    ASSERT_EQ(file_.OpenError(), 0);
  }

  // Sends one request and returns its answer. The request is 9 bytes: the letter, then the number
  // in the machine's own byte order, left at 0 for letters that take none. The checks are EXPECTs
  // because ASSERT cannot be used in a function that returns a value.
  std::vector<uint8_t> Ask(uint8_t letter, uint64_t number = 0) {
    std::vector<uint8_t> request(1 + sizeof number);
    request[0] = letter;
    std::memcpy(request.data() + 1, &number, sizeof number);
    std::vector<uint8_t> answer;
    EXPECT_TRUE(worker_.Send(request, file_));
    EXPECT_EQ(
        worker_.Receive(answer, std::chrono::steady_clock::now() + kWatchdog, [] { return true; }),
        WorkerWait::Message);
    return answer;
  }

  // The report crosses as the raw bytes of the struct, so both programs must be built with the
  // same layout. An answer of another size leaves the defaults, whose FALSE fields then fail the
  // tests that need them.
  probe::JobReport ReportJob() {
    const std::vector<uint8_t> answer = Ask(probe::kReportJob);
    probe::JobReport report;
    EXPECT_EQ(answer.size(), sizeof report);
    if (answer.size() == sizeof report) std::memcpy(&report, answer.data(), sizeof report);
    return report;
  }

  WorkerProcess worker_;
  ReadableFile file_;
};

// The matching size shows that the worker could use the file sent with the request.
TEST_F(ProbedWorkerTest, RunsInAJobWithTheFileItWasHanded) {
  const probe::JobReport report = ReportJob();
  EXPECT_TRUE(report.inJob);
  EXPECT_EQ(report.fileSize, file_.Size());
}

// The first wait must yield the answer even if the worker has already ended by then. Only the
// second wait reports the end.
TEST_F(ProbedWorkerTest, WhatAnEndingWorkerWroteIsStillReceived) {
  EXPECT_EQ(Ask(probe::kAnswerAndEnd), std::vector<uint8_t>{1});
  std::vector<uint8_t> answer;
  EXPECT_EQ(
      worker_.Receive(answer, std::chrono::steady_clock::now() + kWatchdog, [] { return true; }),
      WorkerWait::Ended);
  EXPECT_FALSE(worker_.Running());
}

// How a wait for an answer that does not come ends; the worker is ended with it.
struct UnansweredCase {
  const char* name;
  uint8_t letter;
  // What the callback given to Receive returns; false asks it to give up.
  bool keepWaiting;
  // Counted from the call to Receive, not from the start of the worker.
  std::chrono::milliseconds deadline;
  WorkerWait wait;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring beside the fixture's own.
class UnansweredTest : public ProbedWorkerTest,
                       public ::testing::WithParamInterface<UnansweredCase> {};

TEST_P(UnansweredTest, EndsTheWaitAndTheWorker) {
  const UnansweredCase& test = GetParam();
  // The letter goes alone, since neither kEnd nor kStall takes a number.
  ASSERT_TRUE(worker_.Send(std::vector<uint8_t>{test.letter}, file_));
  std::vector<uint8_t> answer;
  EXPECT_EQ(worker_.Receive(answer, std::chrono::steady_clock::now() + test.deadline,
                            [&] { return test.keepWaiting; }),
            test.wait);
  EXPECT_FALSE(worker_.Running());
}

// Each case leaves one cause to end the wait. Only DeadlinePasses has a short deadline; the other
// two have the full watchdog time, so reaching it would give the wrong result.
INSTANTIATE_TEST_SUITE_P(
    Waits, UnansweredTest,
    ::testing::Values(UnansweredCase{"WorkerEnds", probe::kEnd, true, kWatchdog, WorkerWait::Ended},
                      UnansweredCase{"DeadlinePasses", probe::kStall, true,
                                     std::chrono::milliseconds(200), WorkerWait::TimedOut},
                      UnansweredCase{"CallerStops", probe::kStall, false, kWatchdog,
                                     WorkerWait::Stopped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProbedWorkerTest, ItsJobLimitsItsMemoryAndProcesses) {
  if (UnderWine()) GTEST_SKIP() << "Wine keeps no job limits";
  worker_.LimitGrowth(kGrowth);
  const probe::JobReport report = ReportJob();
  ASSERT_TRUE(report.limitsRead);
  const DWORD wanted = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_ACTIVE_PROCESS |
                       JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION |
                       JOB_OBJECT_LIMIT_PROCESS_MEMORY;
  // Masking with the wanted flags lets the job carry further limits without failing the test.
  EXPECT_EQ(report.limits.BasicLimitInformation.LimitFlags & wanted, wanted);
  EXPECT_EQ(report.limits.BasicLimitInformation.ActiveProcessLimit, 1u);
  // What the worker held when it was limited, and the growth allowed on top.
  EXPECT_GT(report.limits.ProcessMemoryLimit, kGrowth);
  // The limit is the worker's memory at the time plus kGrowth, so this holds while the worker
  // itself has less than 64 MiB: one holding 10 MiB would get a limit of 74 MiB.
  EXPECT_LT(report.limits.ProcessMemoryLimit, 2 * kGrowth);
}

// 32 MiB fits in the allowed growth of 64 MiB, while 256 MiB is beyond it. The answer 0 also shows
// that a refused commit leaves the worker able to reply.
TEST_F(ProbedWorkerTest, CommitsWithinItsLimitOnly) {
  if (UnderWine()) GTEST_SKIP() << "Wine keeps no job limits";
  worker_.LimitGrowth(kGrowth);
  EXPECT_EQ(Ask(probe::kCommit, kGrowth / 2), std::vector<uint8_t>{1});
  EXPECT_EQ(Ask(probe::kCommit, 4 * kGrowth), std::vector<uint8_t>{0});
}

// LimitGrowth is not called here: the refusal has to be in force from the worker's start.
TEST_F(ProbedWorkerTest, StartsNoProgram) {
  if (UnderWine()) GTEST_SKIP() << "Wine keeps no job limits and applies no process mitigation";
  EXPECT_EQ(Ask(probe::kStartProgram), std::vector<uint8_t>{0});
}

}  // namespace
}  // namespace quillane
