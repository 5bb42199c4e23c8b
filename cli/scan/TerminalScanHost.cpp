/*
 * Tallies what the walk finds and passes it on to the writer and the progress line. A finding's
 * verdict, if it has one, is counted first; its listing, chosen against the threshold, then
 * decides which writer call it gets. The keyword match is kept between the test and the report, so
 * ContainsAnyKeyword must run before ReportHit for the same file.
 */
#include "TerminalScanHost.h"

#include <utility>

#include "Diagnostics.h"
#include "StopSignal.h"

namespace quillane {

TerminalScanHost::TerminalScanHost(const KeywordTexts& keywords, HitWriter& writer,
                                   const OutputStream& out, ProgressLine& progress)
    : keywords_(keywords), compiled_(keywords), writer_(writer), out_(out), progress_(progress) {}

void TerminalScanHost::CheckContentWith(ContentModels models, DecoderSettings decoder,
                                        float threshold, std::shared_ptr<ContentResults> results) {
  results_ = std::move(results);
  models_ = std::move(models);
  decoder_ = std::move(decoder);
  threshold_ = threshold;
  // Creates the content totals, which Count and the content listings dereference without a check.
  totals_.content.emplace();
}

void TerminalScanHost::ShowPath(std::u16string_view path) {
  if (!path.empty()) UpdateProgress(path);
}

bool TerminalScanHost::StopRequested() { return InterruptRequested() || out_.Failed(); }

bool TerminalScanHost::InterruptRequested() const { return quillane::InterruptRequested(); }

void TerminalScanHost::StartThreads(const std::function<void()>& start) {
  // New threads inherit the signal mask of the thread that creates them, so the guard must live
  // until `start` returns.
  const StopSignalsHeldFromNewThreads held;
  start();
}

bool TerminalScanHost::ContainsAnyKeyword(std::u16string_view foldedPath) {
  lastMatch_ = compiled_.FirstMatch(foldedPath);
  return lastMatch_.has_value();
}

void TerminalScanHost::ReportHit(const ScanFinding& finding) {
  // Without a keyword hit lastMatch_ may be empty, so it is not read; the 0 goes unused, as only
  // the KeywordHit case looks at the index.
  ReportFound(finding, finding.keywordHit ? *lastMatch_ : 0);
}

void TerminalScanHost::ReportFound(const ScanFinding& finding, size_t keyword) {
  if (finding.content) Count(*finding.content);
  switch (ListingOf(finding, threshold_)) {
    case FindingListing::KeywordHit:
      ++totals_.hits;
      progress_.MakeRoomForOutput();
      writer_.Hit(finding, keywords_[keyword], finding.content);
      break;
    case FindingListing::ContentHit:
      ++totals_.content->hits;
      progress_.MakeRoomForOutput();
      writer_.ContentHit(finding, *finding.content);
      break;
    case FindingListing::ContentDismissed:
      ++totals_.content->dismissed;
      writer_.ContentDismissed(finding, *finding.content);
      return;
    case FindingListing::ContentChecked:
      writer_.ContentChecked(finding, *finding.content);
      return;
  }
  UpdateProgress(finding.file.text);
}

std::unique_ptr<ContentChecker> TerminalScanHost::MakeContentChecker() const {
  auto checker = std::make_unique<ContentChecker>(*models_, decoder_);
  checker->UseResults(results_, threshold_);
  return checker;
}

ContentChecker* TerminalScanHost::ContentCheckFor(const ScanPath&) {
  if (!models_) return nullptr;
  // Made once and reused, so settings changed after the first call do not reach this checker.
  if (!checker_) checker_ = MakeContentChecker();
  return checker_.get();
}

void TerminalScanHost::Count(const ContentVerdict& verdict) {
  ContentTotals& content = *totals_.content;
  if (verdict.status != ContentStatus::Checked)
    ++content.skipped[static_cast<size_t>(verdict.status)];
  else
    ++(verdict.kind == ContentKind::Video ? content.videos : content.pictures);
}

void TerminalScanHost::CountExaminedFiles(uint64_t files) {
  totals_.examined += files;
  UpdateProgress({});
}

void TerminalScanHost::UpdateProgress(std::u16string_view path) {
  // Skipped files are left out: 3 pictures, 1 video and 2 skipped files give 4.
  const uint64_t checked =
      totals_.content ? totals_.content->pictures + totals_.content->videos : 0;
  const uint64_t hits = totals_.hits + (totals_.content ? totals_.content->hits : 0);
  progress_.Update(totals_.examined, hits, checked, path);
}

void TerminalScanHost::FolderNotListed(const ScanPath& folder, int error) {
  ++totals_.unreadableFolders;
  // The progress line is cleared before the warning is written.
  progress_.Clear();
  WarnFolderNotListed(folder.native, error);
}

}  // namespace quillane
