#pragma once

#include "Control.h"

namespace quillane {

class TButton : public TControl {
 public:
  TButton(TWinControl* parent, std::u16string_view caption);
  // Runs OnClick as a click by the user would, whether the button is shown or not.
  void Click();
};

}  // namespace quillane
