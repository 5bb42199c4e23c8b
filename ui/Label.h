#pragma once

#include "Control.h"

namespace quillane {

// Plain text, never markup. With AutoSize (the default) it sizes itself to its caption.
class TLabel : public TControl {
 public:
  TLabel(TWinControl* parent, std::u16string_view caption);
  void SetAutoSize(bool autoSize);
};

}  // namespace quillane
