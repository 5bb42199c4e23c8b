#include "Button.h"

#include "NativeControl.h"

namespace quillane {
namespace {

class ButtonNative : public TNativeControl {
 public:
  using TNativeControl::TNativeControl;
  void Command(WORD code) override {
    if (code == BN_CLICKED && owner->OnClick) owner->OnClick();
  }
  // Enter presses a focused button, as the dialog manager has the system's buttons do.
  bool TakeKey(WPARAM key) override {
    if (key != VK_RETURN) return false;
    Command(BN_CLICKED);
    return true;
  }
};

}  // namespace

TButton::TButton(TWinControl* parent, std::u16string_view caption)
    : TControl(parent,
               new ButtonNative(CreateChildWindow(parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON)),
               true) {
  SetCaption(caption);
}

void TButton::Click() {
  if (OnClick) OnClick();
}

}  // namespace quillane
