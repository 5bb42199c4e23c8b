#include "Run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>

#include "AddressSpace.h"
#include "ContentCheckSetUp.h"
#include "ContentModelPath.h"
#include "DecodeMemory.h"
#include "Diagnostics.h"
#include "FileMasks.h"
#include "FileProbe.h"
#include "FolderHandle.h"
#include "FolderScan.h"
#include "FolderWalk.h"
#include "JsonHitWriter.h"
#include "KeywordList.h"
#include "ParallelWalk.h"
#include "PathErrors.h"
#include "PlainHitWriter.h"
#include "ResultsStore.h"
#include "Sha256.h"
#include "StopSignal.h"
#include "StorePlace.h"
#include "SummaryText.h"
#include "Terminal.h"
#include "TerminalEscape.h"
#include "TerminalScanHost.h"

namespace quillane {
namespace {

// The walk passes over a folder it cannot list; for a folder asked for that would read as
// "nothing found", so it is an error before anything is scanned.
void CheckFolders(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const OpenedFolder opened = OpenFolder(folder);
    const int error = opened.error;
    if (opened) {
      if (HoldsNoUserFiles(opened.handle))
        PrintWarning(folder + ": a kernel file system without user files; not scanned");
      continue;
    }
    // Windows opens a folder by its path with a final separator, which fails on a file as on
    // a path that is not there: what the path names tells them apart.
    if ((error == ENOTDIR || ErrorMeansAbsent(error)) && ProbeFile(folder).error == 0)
      throw ScanFailure(folder + ": not a folder");
    if (ErrorMeansAbsent(error)) throw ScanFailure(folder + ": no such folder");
    throw ScanFailure(folder + ": cannot list this folder: " + std::strerror(error));
  }
}

// One walk for all the folders asked for, so that a folder given twice, or inside another
// one given, is walked once, under the first path that reaches it.
template <typename Walk>
void WalkEachFolder(Walk& walk, ScanHost& host, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (host.StopRequested()) break;
    walk.Walk(MakeScanPath(folder));
  }
}

ExitCode Outcome(const ScanTotals& totals) {
  if (totals.hits > 0 || (totals.content && totals.content->hits > 0)) return kHitsFound;
  return totals.unreadableFolders > 0 ? kIncomplete : kNothingFound;
}

std::string StorePath(const ScanOptions& options) {
  return options.store.value_or(DefaultResultsStorePath());
}

// The store a scan uses; none, after a warning, when it cannot be used: the scan goes on.
std::shared_ptr<ResultsStore> OpenStoreForScan(const ScanOptions& options) {
  const std::string path = StorePath(options);
  if (path.empty()) {
    PrintWarning("no home folder to keep the results store in; the scan goes on without one");
    return nullptr;
  }
  std::string problem;
  std::shared_ptr<ResultsStore> store =
      ResultsStore::Open(path, problem, [](const std::string& message) { PrintWarning(message); });
  if (!store) PrintWarning(problem);
  return store;
}

// The SHA-256 of the file at `path`, for a decision on its content.
Sha256Digest ContentOf(const std::string& path) {
  const ReadableFile file(path);
  if (file.OpenError() != 0)
    throw ScanFailure(path + ": cannot be opened: " + std::strerror(file.OpenError()));
  if (!file.IsRegularFile()) throw ScanFailure(path + ": not a regular file");
  const std::optional<Sha256Digest> digest = Sha256OfFile(file);
  if (!digest) throw ScanFailure(path + ": cannot be read: " + std::strerror(errno));
  return *digest;
}

// "2026-03-01T14:05:09Z"
std::string UtcText(int64_t seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &when);
#else
  gmtime_r(&when, &parts);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// --dismiss, --forget and --list-decisions: the store is needed, and nothing is scanned. Every
// file is dealt with before the first failure is reported.
int Decide(const ScanOptions& options) {
  const std::string path = StorePath(options);
  if (path.empty()) throw ScanFailure("no home folder to keep the results store in");
  std::string problem;
  const std::unique_ptr<ResultsStore> store = ResultsStore::Open(path, problem);
  if (!store) throw ScanFailure(problem.substr(0, problem.rfind(';')));
  int status = kNothingFound;
  const auto each = [&](const std::vector<std::string>& files, auto&& act) {
    for (const std::string& file : files) {
      try {
        act(file);
      } catch (const ScanFailure& failure) {
        PrintError(failure.what());
        status = kScanError;
      }
    }
  };
  each(options.dismiss, [&](const std::string& file) {
    const DismissDecision decision{ContentOf(file), file, static_cast<int64_t>(std::time(nullptr))};
    if (!store->AddDecision(decision, problem))
      throw ScanFailure(file + ": cannot record the decision: " + problem);
  });
  each(options.forget, [&](const std::string& file) {
    if (!store->RemoveDecision(ContentOf(file), problem)) throw ScanFailure(file + ": " + problem);
  });
  if (options.listDecisions) {
    const bool escape = ::isatty(STDOUT_FILENO) == 1;
    std::string text;
    for (const DismissDecision& decision : store->Decisions()) {
      text += UtcText(decision.decidedAt) + '\t' + HexText(decision.content) + '\t';
      if (escape)
        AppendEscapedForTerminal(decision.path, text);
      else
        text += decision.path;
      text += '\n';
    }
    if (!WriteAllText(STDOUT_FILENO, text) && errno != EPIPE)
      throw ScanFailure(std::string("cannot write output: ") + std::strerror(errno));
  }
  return status;
}

// A walking thread's stack, and with the content check the buffers its networks share (those
// of the midsized network, the larger), with room to spare; what this thread needs besides.
// Each classifying thread adds about 17 MB to a scan's address space with both networks (its
// 8 MB stack and 8.6 MB of buffers), 15.5 MB with the small one alone: twice that, rounded up.
constexpr uint64_t kWalkingThreadSpace = uint64_t{16} << 20;
constexpr uint64_t kClassifyingThreadSpace = uint64_t{36} << 20;
constexpr uint64_t kMainThreadSpace = uint64_t{64} << 20;

size_t ThreadsTheAddressSpaceHolds(const ScanOptions& options) {
  const uint64_t left = AddressSpaceLeft();
  if (left == UINT64_MAX) return SIZE_MAX;
  const uint64_t each = options.content ? kClassifyingThreadSpace : kWalkingThreadSpace;
  return static_cast<size_t>(
      std::max<uint64_t>(1, (left > kMainThreadSpace ? left - kMainThreadSpace : 0) / each));
}

// The decoder worker beside the program, and the time it may take over a file.
DecoderSettings ContentDecoderSettings(const ScanOptions& options) {
  DecoderSettings settings{DefaultDecoderWorkerPath()};
  settings.frames = options.contentFrames;
  if (!ProbeFile(settings.workerPath).regularFile)
    throw ScanFailure("cannot find the content check's decoder: " + settings.workerPath);
  if (options.contentTimeout) {
    const auto budget =
        std::chrono::milliseconds(static_cast<int64_t>(std::ceil(*options.contentTimeout * 1000)));
    settings.pictureTime = budget;
    settings.videoTime = budget;
  }
  return settings;
}

int Scan(const ScanOptions& options, const KeywordTexts& keywords) {
  // Not isatty: Windows' C runtime gives another non-zero value for a console.
  const bool stdoutIsTerminal = IsTerminal(STDOUT_FILENO);
  OutputStream out(STDOUT_FILENO, stdoutIsTerminal);
  std::unique_ptr<HitWriter> writer;
  if (options.json)
    writer = std::make_unique<JsonHitWriter>(
        out, options.content, options.contentAll,
        options.content && options.contentNetworks != ContentNetworks::Small);
  else
    writer = std::make_unique<PlainHitWriter>(out, stdoutIsTerminal);
  ProgressLine progress(options.progress && IsTerminal(STDERR_FILENO), stdoutIsTerminal);
  TerminalScanHost host(keywords, *writer, out, progress);
  // A store named that cannot be used is said at once, with or without the content check.
  std::shared_ptr<ResultsStore> store;
  if (options.UsesStore()) store = OpenStoreForScan(options);
  if (options.content) {
    // The models asked for, and only those: one that is missing or broken is an error of the
    // command line's making, said before anything is scanned.
    ContentModelChoice choice;
    choice.networks = options.contentNetworks;
    choice.threshold = options.contentThreshold;
    choice.smallModelPath = options.contentModel.value_or(DefaultContentModelPath());
    choice.midModelPath = options.contentMidModel.value_or(DefaultContentMidModelPath());
    choice.frames = options.contentFrames;
    std::string error;
    std::optional<ContentCheckSetUp> setUp = SetUpContentCheck(choice, store, error);
    if (!setUp) throw ScanFailure("cannot load the content model: " + error);
    host.CheckContentWith(std::move(setUp->models), ContentDecoderSettings(options),
                          options.contentThreshold, std::move(setUp->results));
  }

  if (options.archives) host.ReadArchives();

  WalkRules rules;
  rules.stopAtFolders = true;
  rules.oneFileSystem = options.oneFileSystem;
  rules.followLinks = options.followLinks;
  InstallStopSignals();
  // Threads never cost a folder: under a low limit on open files, fewer threads walk. Each
  // walks beside this thread, whose replay may walk too. Nor do they cost the scan: under a cap
  // on address space, only as many as it holds.
  size_t jobs =
      std::min({options.jobs, ConcurrentWalksAllowed() - 1, ThreadsTheAddressSpaceHolds(options)});
  // Each classifying thread has a worker: together they stay within the scan's memory. The
  // replay's thread classifies too where it walks.
  if (options.content) {
    jobs = std::min(jobs, kMostClassifyingThreads - 1);
    DecodeMemory::Shared().SizeFor(jobs > 1 ? jobs + 1 : 1);
  }
  if (jobs > 1) {
    ParallelWalk walk(host, rules, jobs);
    WalkEachFolder(walk, host, options.folders);
  } else {
    FolderWalk walk(host, ScanFileMasks, rules);
    WalkEachFolder(walk, host, options.folders);
  }
  progress.Clear();
  if (store) store->Flush();

  ScanTotals totals = host.Totals();
  totals.interrupted = InterruptRequested();
  writer->Summary(totals);
  out.Flush();
  if (out.ReaderGone()) return Outcome(totals);
  if (out.Failed() && !out.GaveUp())
    throw ScanFailure(std::string("cannot write output: ") + std::strerror(out.Error()));
  // Through the console writer, so that a Windows console shows the Chinese whatever its code
  // page; a summary that cannot be written has nowhere to go.
  WriteAllText(STDERR_FILENO, SummaryText(totals));
  if (totals.interrupted) return InterruptExitStatus();
  return Outcome(totals);
}

}  // namespace

int Run(int argc, char** argv) {
  const auto parsed = ParseScanOptions(argc, argv);
  if (const ExitCode* code = std::get_if<ExitCode>(&parsed)) return *code;
  const ScanOptions& options = std::get<ScanOptions>(parsed);
  try {
    if (options.DecidesOnly()) return Decide(options);
    CheckFolders(options.folders);
    return Scan(options, LoadKeywords(options));
  } catch (const std::exception& failure) {
    PrintError(failure.what());
    return kScanError;
  }
}

}  // namespace quillane
