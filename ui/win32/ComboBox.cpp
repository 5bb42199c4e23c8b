/*
 * Wraps the system's drop-down list, with the items and the selection kept in the system's window
 * rather than in the object. A choice reaches OnChange by way of a WM_COMMAND notice to the
 * parent, which Choose imitates.
 */
#include "ComboBox.h"

#include <windows.h>

#include "NativeControl.h"

namespace quillane {
namespace {

// A drop-down list's window reaches down over its list: the list needs room below the box.
constexpr int kListHeight = 200;

class ComboNative : public TNativeControl {
 public:
  using TNativeControl::TNativeControl;
  void Command(WORD code) override {
    if (code == CBN_SELCHANGE && static_cast<TComboBox*>(owner)->OnChange)
      static_cast<TComboBox*>(owner)->OnChange();
  }
  void BoundsChanged() override {
    RECT r{};
    GetWindowRect(window, &r);
    // The height given to a drop-down list includes its opened list, while GetWindowRect measures
    // the closed box. A box 24 high is thus set to 224, and repeated calls do not add up.
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + kListHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
};

}  // namespace

TComboBox::TComboBox(TWinControl* parent)
    : TControl(parent,
               new ComboNative(CreateChildWindow(parent, L"COMBOBOX",
                                                 WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST)),
               true) {}

void TComboBox::SetItems(const std::vector<std::u16string>& items) {
  SendMessageW(Native().window, CB_RESETCONTENT, 0, 0);
  for (const std::u16string& item : items)
    SendMessageW(Native().window, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(WideText(item).c_str()));
}

int TComboBox::ItemIndex() const {
  return static_cast<int>(SendMessageW(Native().window, CB_GETCURSEL, 0, 0));
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so OnChange stays quiet here; Choose sends the notice
// itself.
void TComboBox::SetItemIndex(int index) { SendMessageW(Native().window, CB_SETCURSEL, index, 0); }

void TComboBox::Choose(int index) {
  SetItemIndex(index);
  // As the box tells its parent of a choice from its list.
  const HWND box = Native().window;
  SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(box));
}

}  // namespace quillane
