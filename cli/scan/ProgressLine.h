#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// The progress line on a terminal's stderr: files examined, hits, and the folder being
// walked, redrawn in place at most ten times a second.
class ProgressLine {
 public:
  // `clearBeforeOutput`: stdout shares the screen, so the line is taken away before a hit.
  ProgressLine(bool enabled, bool clearBeforeOutput);

  // Redraws the line when the last drawing is old enough; `path` is the file now examined,
  // `checked` the pictures and videos whose content was checked (shown when not zero).
  void Update(uint64_t examined, uint64_t hits, uint64_t checked, std::u16string_view path);
  // Call before writing to stdout.
  void MakeRoomForOutput();
  void Clear();

 private:
  bool enabled_;
  bool clearBeforeOutput_;
  bool shown_ = false;
  size_t width_;  // terminal columns
  std::chrono::steady_clock::time_point next_{};
  std::string line_;
};

}  // namespace quillane
