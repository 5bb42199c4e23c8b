#pragma once

#include "Control.h"

namespace quillane {

// A box the user ticks, its caption beside it, wrapped onto as many lines as the box's width
// needs (the first beside the box). OnClick runs after a click by the user has changed it.
class TCheckBox : public TControl {
 public:
  TCheckBox(TWinControl* parent, std::u16string_view caption);
  bool Checked() const;
  // Changes the box as the program does: OnClick does not run.
  void SetChecked(bool checked);
  // The tooltip shown while the mouse rests on the box, enabled or not; none when empty. A
  // line feed in it starts a new line.
  std::u16string Hint() const;
  void SetHint(std::u16string_view hint);
};

}  // namespace quillane
