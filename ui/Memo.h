#pragma once

#include <vector>

#include "Control.h"

namespace quillane {

// Lines of text the user may edit; Tab moves the focus on. Long lines do not wrap: both
// scroll bars are shown.
class TMemo : public TControl {
 public:
  explicit TMemo(TWinControl* parent);
  // Appends `line` as a line of its own: a final empty line is where it goes, and it leaves
  // one behind it. The caret moves to the end, and the view with it, so the line is seen.
  void AppendLine(std::u16string_view line);
  // Whether line `line` (from 0) is wholly in view.
  bool LineInView(int line) const;
  std::vector<std::u16string> Lines() const;
  // Lines held now, a final empty line not counted.
  int LineCount() const;
  std::u16string Text() const;
  void SetText(std::u16string_view text);
  bool ReadOnly() const;
  bool WordWrap() const;
  // Whether the memo would take `c` as the end of a line or a block of text.
  static bool BreaksLine(char16_t c);
};

}  // namespace quillane
