#pragma once

#include "Control.h"

namespace quillane {

// One line of text; its caption is the text.
class TEdit : public TControl {
 public:
  TEdit(TWinControl* parent, std::u16string_view text);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  void SetBorder(bool border);
};

}  // namespace quillane
