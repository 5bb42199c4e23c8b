#pragma once

#include <optional>
#include <string>

#include "CompiledKeywordSet.h"
#include "ContentCheck.h"
#include "HitWriter.h"
#include "KeywordTexts.h"
#include "OutputStream.h"
#include "ParallelWalk.h"
#include "ProgressLine.h"

namespace quillane {

// The walk's host for a terminal or a script: no window to serve and no pause between
// files; hits go to the writer, progress to the progress line, folders that cannot be listed
// to stderr. Stops on Ctrl-C (and SIGTERM, SIGHUP) and when stdout can take no more.
class TerminalScanHost : public ParallelWalkHost {
 public:
  // `keywords` must outlive the host.
  TerminalScanHost(const KeywordTexts& keywords, HitWriter& writer, const OutputStream& out,
                   ProgressLine& progress);
  // Checks the content of every file with `models`, decoded by `decoder`'s workers: a hit from
  // `threshold` on; verdicts kept in, and decisions read from, `results` when there are any.
  void CheckContentWith(ContentModels models, DecoderSettings decoder, float threshold,
                        std::shared_ptr<ContentResults> results = nullptr);

  // Reads archives and torrents as the walk meets them.
  void ReadArchives() { totals_.archives.emplace(); }

  void ShowPath(std::u16string_view path) override;
  void ProcessMessages() override {}
  bool StopRequested() override;
  bool ContainsAnyKeyword(std::u16string_view foldedPath) override;
  void ReportHit(const ScanFinding& finding) override;
  void WaitAfterFile() override {}
  void CountExaminedFile() override { ++totals_.examined; }
  void ShowFileDone() override {}
  // A warning on stderr, and one more in the summary's count.
  void FolderNotListed(const ScanPath& folder, int error) override;

  const ScanTotals& Totals() const { return totals_; }
  const CompiledKeywordSet& Keywords() const override { return compiled_; }
  void ReportFound(const ScanFinding& finding, size_t keyword) override;
  bool ChecksContent() const override { return models_.has_value(); }
  ContentChecker* ContentCheckFor(const ScanPath& file) override;
  std::unique_ptr<ContentChecker> MakeContentChecker() const override;
  void CountExaminedFiles(uint64_t files) override;
  bool ReadsArchives() const override { return totals_.archives.has_value(); }
  void ArchiveRead(const ScanPath&) override { ++totals_.archives->read; }
  // Counted for the summary: an encrypted zip would otherwise fill stderr, one line an entry.
  void ArchiveSkipped(const ScanPath&, ArchiveSkip reason) override {
    ++totals_.archives->skipped[static_cast<size_t>(reason)];
  }
  bool InterruptRequested() const override;
  // The stop signals are held from the walking threads: they must reach this thread, which
  // writes, and which a blocked write may hold.
  void StartThreads(const std::function<void()>& start) override;

 private:
  void Count(const ContentVerdict& verdict);
  void UpdateProgress(std::u16string_view path);

  const KeywordTexts& keywords_;
  CompiledKeywordSet compiled_;
  HitWriter& writer_;
  const OutputStream& out_;
  ProgressLine& progress_;
  ScanTotals totals_;
  std::optional<size_t> lastMatch_;      // the keyword of the file under test
  std::optional<ContentModels> models_;  // with the content check
  DecoderSettings decoder_;
  float threshold_ = 1;
  std::shared_ptr<ContentResults> results_;
  std::unique_ptr<ContentChecker> checker_;  // this thread's, made when first needed
};

}  // namespace quillane
