#include "Run.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "Diagnostics.h"
#include "FileMasks.h"
#include "FolderListing.h"
#include "FolderScan.h"
#include "JsonHitWriter.h"
#include "KeywordList.h"
#include "PlainHitWriter.h"
#include "ScanTexts.h"
#include "StopSignal.h"
#include "TerminalScanHost.h"

namespace quillane {
namespace {

void CheckFolders(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (!ProbeFolder(folder).isFolder) throw ScanFailure(folder + ": no such folder");
    // The walk passes over a folder it cannot list; for the folder asked for that would
    // read as "nothing found".
    if (!CanListFolder(folder)) throw ScanFailure(folder + ": cannot list this folder");
  }
}

// The window's status text.
void PrintStatus(const ScanTotals& totals) {
  const std::string status = ScanStatusText(static_cast<int64_t>(totals.examined),
                                            static_cast<int64_t>(totals.hits));
  std::fprintf(stderr, "%s\n", status.c_str());
}

ExitCode Scan(const ScanOptions& options, const std::vector<std::u16string>& keywords) {
  const bool stdoutIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  OutputStream out(STDOUT_FILENO, stdoutIsTerminal);
  std::unique_ptr<HitWriter> writer;
  if (options.json)
    writer = std::make_unique<JsonHitWriter>(out);
  else
    writer = std::make_unique<PlainHitWriter>(out, stdoutIsTerminal);
  ProgressLine progress(options.progress && ::isatty(STDERR_FILENO) == 1, stdoutIsTerminal);
  TerminalScanHost host(keywords, *writer, out, progress);

  InstallStopSignals();
  for (const std::string& folder : options.folders) {
    if (host.StopRequested()) break;
    ScanFolder(host, MakeScanPath(folder), ScanFileMasks, true);
  }
  progress.Clear();

  ScanTotals totals = host.Totals();
  totals.interrupted = InterruptRequested();
  writer->Summary(totals);
  out.Flush();
  if (out.ReaderGone()) return totals.hits > 0 ? kHitsFound : kNothingFound;
  if (out.Failed())
    throw ScanFailure(std::string("cannot write output: ") + std::strerror(out.Error()));
  PrintStatus(totals);
  if (totals.interrupted) return kInterrupted;
  return totals.hits > 0 ? kHitsFound : kNothingFound;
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
