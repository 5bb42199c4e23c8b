#include "Run.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "Diagnostics.h"
#include "FileMasks.h"
#include "FolderHandle.h"
#include "FolderScan.h"
#include "FolderWalk.h"
#include "JsonHitWriter.h"
#include "KeywordList.h"
#include "ParallelScan.h"
#include "PathErrors.h"
#include "PlainHitWriter.h"
#include "ScanTexts.h"
#include "StopSignal.h"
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
    if (ErrorMeansAbsent(error)) throw ScanFailure(folder + ": no such folder");
    throw ScanFailure(folder + ": cannot list this folder: " + std::strerror(error));
  }
}

// The window's status text, and the folders left out when there were any.
void PrintStatus(const ScanTotals& totals) {
  const std::string status =
      ScanStatusText(static_cast<int64_t>(totals.examined), static_cast<int64_t>(totals.hits));
  std::fprintf(stderr, "%s\n", status.c_str());
  if (totals.unreadableFolders > 0)
    std::fprintf(stderr, "另有%llu个文件夹无法读取 (%llu folders could not be listed)\n",
                 static_cast<unsigned long long>(totals.unreadableFolders),
                 static_cast<unsigned long long>(totals.unreadableFolders));
}

ExitCode Outcome(const ScanTotals& totals) {
  if (totals.hits > 0) return kHitsFound;
  return totals.unreadableFolders > 0 ? kIncomplete : kNothingFound;
}

int Scan(const ScanOptions& options, const KeywordTexts& keywords) {
  const bool stdoutIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  OutputStream out(STDOUT_FILENO, stdoutIsTerminal);
  std::unique_ptr<HitWriter> writer;
  if (options.json)
    writer = std::make_unique<JsonHitWriter>(out);
  else
    writer = std::make_unique<PlainHitWriter>(out, stdoutIsTerminal);
  ProgressLine progress(options.progress && ::isatty(STDERR_FILENO) == 1, stdoutIsTerminal);
  TerminalScanHost host(keywords, *writer, out, progress);

  WalkRules rules;
  rules.stopAtFolders = true;
  rules.oneFileSystem = options.oneFileSystem;
  InstallStopSignals();
  for (const std::string& folder : options.folders) {
    if (host.StopRequested()) break;
    if (options.jobs > 1)
      ScanFolderInParallel(host, MakeScanPath(folder), rules, options.jobs);
    else
      FolderWalk(host, ScanFileMasks, rules).Walk(MakeScanPath(folder));
  }
  progress.Clear();

  ScanTotals totals = host.Totals();
  totals.interrupted = InterruptRequested();
  writer->Summary(totals);
  out.Flush();
  if (out.ReaderGone()) return Outcome(totals);
  if (out.Failed())
    throw ScanFailure(std::string("cannot write output: ") + std::strerror(out.Error()));
  PrintStatus(totals);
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
