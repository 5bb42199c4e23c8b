#pragma once

#include "Control.h"

namespace quillane {

// A framed box around other controls.
class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TWinControl* parent);
};

}  // namespace quillane
