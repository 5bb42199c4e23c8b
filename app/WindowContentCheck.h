#pragma once

#include <memory>
#include <string>

#include "CheckBox.h"
#include "ContentCheck.h"
#include "ContentCheckSettings.h"
#include "ResultsStore.h"

namespace quillane {

// The content check as the window offers it: the check box "识别图片内容", disabled with a
// tooltip when either model is not where it belongs, and the models, read when the first scan
// with the box ticked starts and kept with its checker for the scans after.
class WindowContentCheck {
 public:
  WindowContentCheck(TCheckBox& box, ContentCheckSettings settings);

  // The checker a scan starting now is to use: null when the box is not ticked, and null with
  // `problem` saying why when the model cannot be read.
  ContentChecker* ForScan(std::u16string& problem);
  float Threshold() const { return settings_.threshold; }
  // Writes the verdicts of the scan that ended.
  void ScanFinished();
  // The decoders the check uses, which also make the review window's thumbnails.
  const DecoderSettings& Decoders() const { return settings_.decoder; }
  // The results store the check keeps its decisions in, opened now if it was not; null with
  // `problem` saying why when there is none.
  std::shared_ptr<ResultsStore> Store(std::string& problem);

 private:
  TCheckBox& box_;
  ContentCheckSettings settings_;
  std::unique_ptr<ContentChecker> checker_;
  std::shared_ptr<ResultsStore> store_;
};

}  // namespace quillane
