#include "Run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

#include "AddressSpace.h"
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
#include "StopSignal.h"
#include "SummaryText.h"
#include "Terminal.h"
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

std::shared_ptr<const ContentModel> LoadContentModel(const std::string& path) {
  std::string error;
  std::shared_ptr<const ContentModel> model = ContentModel::Load(path, error);
  if (!model) throw ScanFailure("cannot load the content model: " + error);
  return model;
}

// The networks asked for, loaded before anything is scanned, and only those: a model that is
// missing or broken is an error of the command line's making.
ContentModels LoadContentModels(const ScanOptions& options) {
  ContentModels models;
  models.networks = options.contentNetworks;
  models.screenLevel = ContentScreenLevel(options.contentThreshold);
  if (options.contentNetworks != ContentNetworks::Mid)
    models.small = LoadContentModel(options.contentModel.value_or(DefaultContentModelPath()));
  if (options.contentNetworks != ContentNetworks::Small)
    models.mid = LoadContentModel(options.contentMidModel.value_or(DefaultContentMidModelPath()));
  return models;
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
  if (options.content)
    host.CheckContentWith(LoadContentModels(options), ContentDecoderSettings(options),
                          options.contentThreshold);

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
    CheckFolders(options.folders);
    return Scan(options, LoadKeywords(options));
  } catch (const std::exception& failure) {
    PrintError(failure.what());
    return kScanError;
  }
}

}  // namespace quillane
