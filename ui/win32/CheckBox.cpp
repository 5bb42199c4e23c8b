#include "CheckBox.h"

#include <windows.h>
#include <commctrl.h>

#include "NativeControl.h"

namespace quillane {
namespace {

// The caption wraps to the width, level with the box's top; Space ticks the focused box.
constexpr DWORD kCheckBoxStyle = WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE | BS_TOP;

// The tooltip has two tools: the box's own window, which gets the mouse while it is enabled,
// and its place on the parent, which gets the mouse instead while the box is disabled.
constexpr UINT_PTR kOnParent = 1;

class CheckBoxNative : public TNativeControl {
 public:
  using TNativeControl::TNativeControl;
  ~CheckBoxNative() override {
    if (tooltip != nullptr) DestroyWindow(tooltip);
  }
  void Command(WORD code) override {
    if (code == BN_CLICKED && owner->OnClick) owner->OnClick();
  }
  void BoundsChanged() override {
    if (tooltip == nullptr) return;
    TTTOOLINFOW tool = Tool(kOnParent);
    tool.rect = PlaceOnParent();
    SendMessageW(tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  }

  TTTOOLINFOW Tool(UINT_PTR id) const {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(window);
    tool.uId = id;
    tool.uFlags = TTF_SUBCLASS | (id == kOnParent ? 0 : TTF_IDISHWND);
    return tool;
  }
  RECT PlaceOnParent() const {
    RECT place{};
    GetWindowRect(window, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return place;
  }
  void MakeTooltip() {
    tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              GetParent(window), nullptr, GetModuleHandleW(nullptr), nullptr);
    // Only a tooltip given a width breaks its text at the line ends in it.
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 800);
    std::wstring empty;
    for (UINT_PTR id : {kOnParent, reinterpret_cast<UINT_PTR>(window)}) {
      TTTOOLINFOW tool = Tool(id);
      tool.lpszText = empty.data();
      if (id == kOnParent) tool.rect = PlaceOnParent();
      SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }

  HWND tooltip = nullptr;
};

}  // namespace

TCheckBox::TCheckBox(TWinControl* parent, std::u16string_view caption)
    : TControl(parent, new CheckBoxNative(CreateChildWindow(parent, L"BUTTON", kCheckBoxStyle)),
               true) {
  SetCaption(caption);
}

bool TCheckBox::Checked() const {
  return SendMessageW(Native().window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) {
  SendMessageW(Native().window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::u16string TCheckBox::Hint() const {
  const auto& native = NativeOf<CheckBoxNative>(*this);
  if (native.tooltip == nullptr) return {};
  std::wstring text(1024, L'\0');
  TTTOOLINFOW tool = native.Tool(reinterpret_cast<UINT_PTR>(native.window));
  tool.lpszText = text.data();
  SendMessageW(native.tooltip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
  text.resize(wcslen(text.c_str()));
  return LayerText(text);
}

void TCheckBox::SetHint(std::u16string_view hint) {
  auto& native = NativeOf<CheckBoxNative>(*this);
  if (native.tooltip == nullptr) native.MakeTooltip();
  std::wstring text = WideText(hint);
  for (UINT_PTR id : {kOnParent, reinterpret_cast<UINT_PTR>(native.window)}) {
    TTTOOLINFOW tool = native.Tool(id);
    tool.lpszText = text.data();
    SendMessageW(native.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

}  // namespace quillane
