#pragma once

#include "ScanHost.h"

namespace quillane {

class TForm1;

// The scan as the main window shows it: the label, the results memo, the status bar, and
// the window kept usable through message processing.
class WindowScanHost : public ScanHost {
 public:
  explicit WindowScanHost(TForm1& form) : form_(form) {}

  void ShowPath(std::u16string_view path) override;
  void ProcessMessages() override;
  bool StopRequested() override;
  bool ContainsAnyKeyword(std::u16string_view foldedPath) override;
  void ReportHit(const ScanPath& file) override;
  void WaitAfterFile() override;
  void CountExaminedFile() override;
  void ShowFileDone() override;

 private:
  TForm1& form_;
};

}  // namespace quillane
