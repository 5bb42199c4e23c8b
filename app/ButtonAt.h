#pragma once

#include <string_view>

#include "Button.h"

namespace quillane {

// A push button of the windows' one height, placed and put in the tab order.
inline TButton* ButtonAt(TWinControl* parent, std::u16string_view caption, int left, int top,
                         int width, int tabOrder) {
  auto* button = new TButton(parent, caption);
  button->SetBounds(left, top, width, 25);
  button->SetTabOrder(tabOrder);
  return button;
}

}  // namespace quillane
