#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// The line rules of keyword files and of the signature list: a line ends at CR LF, at a lone
// CR and at a lone LF; the text ends at its first NUL. Fed one unit at a time, so a CR LF pair
// split between two pieces of a stream still counts once.
class LineBreaks {
 public:
  enum class Unit { Text, Break, SecondHalfOfCrLf, EndOfText };

  Unit Classify(char16_t unit) {
    const bool afterCr = afterCr_;
    afterCr_ = unit == u'\r';
    if (unit == u'\0') return Unit::EndOfText;
    if (unit == u'\n' && afterCr) return Unit::SecondHalfOfCrLf;
    return unit == u'\r' || unit == u'\n' ? Unit::Break : Unit::Text;
  }

 private:
  bool afterCr_ = false;
};

// The lines of `text` by those rules. A break at the very end adds no line; empty lines
// between breaks are kept.
std::vector<std::u16string> SplitLines(std::u16string_view text);

// The same lines handed to `line` one by one, as views into `text`.
void ForEachLine(std::u16string_view text, const std::function<void(std::u16string_view)>& line);

}  // namespace quillane
