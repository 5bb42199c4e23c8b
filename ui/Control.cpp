// What every back end shares of the control tree: ownership, the way up to the form, focus. The
// back end's NativeControl.h gives the native part its full type.
#include "Control.h"

#include "Form.h"
#include "NativeControl.h"

namespace quillane {

TControl::~TControl() { delete native_; }

TWinControl::~TWinControl() {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) delete *it;
}

TForm* TControl::ParentForm() {
  TControl* control = this;
  while (control->parent_ != nullptr) control = control->parent_;
  return dynamic_cast<TForm*>(control);
}

bool TControl::Focused() const {
  const TForm* form = const_cast<TControl*>(this)->ParentForm();
  return form != nullptr && form->ActiveControl() == this;
}

}  // namespace quillane
