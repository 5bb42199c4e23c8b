#pragma once

#include "ContentCheck.h"
#include "ScanHost.h"

namespace quillane {

class TForm1;

// The scan as the main window shows it: the label, the results memo, the status bar, and
// the window kept usable through message processing.
class WindowScanHost : public ScanHost {
 public:
  // With a `checker`, the content check too: every file goes to it, a hit from `threshold` on.
  // With `readsArchives`, the names inside archives and torrents are tested as files.
  WindowScanHost(TForm1& form, ContentChecker* checker, float threshold, bool readsArchives)
      : form_(form), checker_(checker), threshold_(threshold), readsArchives_(readsArchives) {}

  void ShowPath(std::u16string_view path) override;
  void ProcessMessages() override;
  bool StopRequested() override;
  bool ContainsAnyKeyword(std::u16string_view foldedPath) override;
  void ReportHit(const ScanFinding& finding) override;
  void WaitAfterFile() override;
  void CountExaminedFile() override;
  void ShowFileDone() override;
  bool ChecksContent() const override { return checker_ != nullptr; }
  ContentChecker* ContentCheckFor(const ScanPath& file) override;
  bool ReadsArchives() const override { return readsArchives_; }
  void ArchiveRead(const ScanPath& archive) override;
  void ArchiveSkipped(const ScanPath& item, ArchiveSkip reason) override;

 private:
  void AddHitLine(const std::u16string& line, const ScanFinding& finding);
  void ShowStatus();

  TForm1& form_;
  ContentChecker* checker_;
  float threshold_;
  bool readsArchives_;
};

}  // namespace quillane
