/*
 * Cuts a text into lines in a single pass, with LineBreaks judging each unit; SplitLines copies
 * the views that ForEachLine hands out.
 */
#include "LineBreaks.h"

namespace quillane {

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  ForEachLine(text, [&lines](std::u16string_view line) { lines.emplace_back(line); });
  return lines;
}

void ForEachLine(std::u16string_view text, const std::function<void(std::u16string_view)>& line) {
  LineBreaks breaks;
  size_t start = 0;  // of the open line
  size_t end = 0;
  for (; end < text.size(); ++end) {
    const LineBreaks::Unit kind = breaks.Classify(text[end]);
    if (kind == LineBreaks::Unit::EndOfText) break;
    if (kind == LineBreaks::Unit::Break) line(text.substr(start, end - start));
    // In "a\r\nb" the CR moves start to 2 and the LF to 3.
    if (kind != LineBreaks::Unit::Text) start = end + 1;
  }
  if (end > start) line(text.substr(start, end - start));
}

}  // namespace quillane
