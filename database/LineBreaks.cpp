#include "LineBreaks.h"

namespace quillane {

std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  LineBreaks breaks;
  std::u16string line;
  for (const char16_t unit : text) {
    const LineBreaks::Unit kind = breaks.Classify(unit);
    if (kind == LineBreaks::Unit::EndOfText) break;
    if (kind == LineBreaks::Unit::Text) {
      line.push_back(unit);
    } else if (kind == LineBreaks::Unit::Break) {
      lines.push_back(std::move(line));
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace quillane
