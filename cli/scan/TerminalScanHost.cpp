#include "TerminalScanHost.h"

#include "Diagnostics.h"
#include "StopSignal.h"

namespace quillane {

TerminalScanHost::TerminalScanHost(const KeywordTexts& keywords, HitWriter& writer,
                                   const OutputStream& out, ProgressLine& progress)
    : keywords_(keywords), compiled_(keywords), writer_(writer), out_(out), progress_(progress) {}

void TerminalScanHost::ShowPath(std::u16string_view path) {
  if (!path.empty()) progress_.Update(totals_.examined, totals_.hits, path);
}

bool TerminalScanHost::StopRequested() { return InterruptRequested() || out_.Failed(); }

bool TerminalScanHost::InterruptRequested() const { return quillane::InterruptRequested(); }

void TerminalScanHost::StartThreads(const std::function<void()>& start) {
  const StopSignalsHeldFromNewThreads held;
  start();
}

bool TerminalScanHost::ContainsAnyKeyword(std::u16string_view foldedPath) {
  lastMatch_ = compiled_.FirstMatch(foldedPath);
  return lastMatch_.has_value();
}

void TerminalScanHost::ReportHit(const ScanPath& file) { ReportHit(file, *lastMatch_); }

void TerminalScanHost::ReportHit(const ScanPath& file, size_t keyword) {
  ++totals_.hits;
  progress_.MakeRoomForOutput();
  writer_.Hit(file, keywords_[keyword]);
  progress_.Update(totals_.examined, totals_.hits, file.text);
}

void TerminalScanHost::CountExaminedFiles(uint64_t files) {
  totals_.examined += files;
  progress_.Update(totals_.examined, totals_.hits, {});
}

void TerminalScanHost::FolderNotListed(const ScanPath& folder, int error) {
  ++totals_.unreadableFolders;
  progress_.Clear();
  WarnFolderNotListed(folder.native, error);
}

}  // namespace quillane
