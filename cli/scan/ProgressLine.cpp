/*
 * Keeps one status line on stderr: Update drops calls that come too soon, then writes the counts
 * and as much of the folder's end as fits over the old line. shown_ ties drawing to erasing: Clear
 * writes only when a line is on screen, and MakeRoomForOutput goes through it. The width is read
 * once, at construction.
 */
#include "ProgressLine.h"

#include <algorithm>
#include <cstdio>

#include "FolderScan.h"
#include "Terminal.h"
#include "TerminalEscape.h"
#include "Utf.h"

namespace quillane {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr std::string_view kClearLine = "\r\x1b[K";

// Columns a code point takes; East Asian scripts count two, which may overestimate.
size_t Columns(char32_t c) { return c < 0x1100 ? 1 : 2; }

// The end of `text` that fits in `columns`, cut at a character boundary.
std::string_view TailThatFits(std::string_view text, size_t columns) {
  size_t total = 0;
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    // At least one byte is consumed, so a length of 0 cannot stall the loop.
    const size_t length = std::max<size_t>(DecodeUtf8(text.substr(i), c), 1);
    total += Columns(c);
    i += length;
  }
  size_t start = 0;
  // Takes the same steps as the counting loop, so the total cannot wrap below 0.
  while (total > columns && start < text.size()) {
    char32_t c = 0;
    const size_t length = std::max<size_t>(DecodeUtf8(text.substr(start), c), 1);
    total -= Columns(c);
    start += length;
  }
  return text.substr(start);
}

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const long long written = WriteText(fileno(stderr), bytes);
    if (written <= 0) return;  // a progress line is not worth retrying
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

ProgressLine::ProgressLine(bool enabled, bool clearBeforeOutput)
    : enabled_(enabled),
      clearBeforeOutput_(clearBeforeOutput),
      width_(TerminalColumns(fileno(stderr))) {}

void ProgressLine::Update(uint64_t examined, uint64_t hits, uint64_t checked,
                          std::u16string_view path) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + kRedrawInterval;

  std::string counts = "已检查 " + std::to_string(examined) + " 个文件 ";
  if (checked > 0) counts += "识别 " + std::to_string(checked) + " 个图片视频 ";
  counts += "发现 " + std::to_string(hits) + " 个 ";
  std::string folder;
  // Without a separator rfind gives npos, and npos + 1 is 0: the folder is empty.
  AppendEscapedForTerminal(
      Utf16ToUtf8(path.substr(0, path.rfind(static_cast<char16_t>(kFolderSeparator)) + 1)), folder);
  const size_t countColumns = counts.size();  // overestimates: the Chinese take 3 bytes, 2 columns
  // At 80 columns, 1200 examined and 3 hits make 38 bytes, leaving 80 - 38 - 1 = 41. The test
  // keeps a narrow terminal from wrapping the subtraction.
  const size_t room = width_ > countColumns + 1 ? width_ - countColumns - 1 : 0;
  line_.assign(kClearLine);
  line_ += counts;
  line_ += TailThatFits(folder, room);
  WriteAll(line_);
  shown_ = true;
}

void ProgressLine::MakeRoomForOutput() {
  if (clearBeforeOutput_) Clear();
}

void ProgressLine::Clear() {
  if (!shown_) return;
  WriteAll(kClearLine);
  shown_ = false;
}

}  // namespace quillane
