/*
 * Wraps the common controls status bar as a control with two panels; texts and bounds live in the
 * native window and are asked for by message on each call.
 */
#include "StatusBar.h"

#include <windows.h>
#include <commctrl.h>

#include "NativeControl.h"

namespace quillane {

// The bar keeps the bounds it is given (no aligning of its own) and the system's status font.
TStatusBar::TStatusBar(TWinControl* parent, int firstPanelWidth)
    : TControl(parent,
               new TNativeControl(CreateWindowExW(
                   0, STATUSCLASSNAMEW, L"",
                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 0,
                   0, 0, ClientWindowOf(parent), nullptr, GetModuleHandleW(nullptr), nullptr)),
               false) {
  // Right edges in client coordinates: panel 0 ends at firstPanelWidth, and -1 runs panel 1 to the
  // bar's right edge.
  const int edges[] = {firstPanelWidth, -1};
  SendMessageW(Native().window, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
}

std::u16string TStatusBar::PanelText(int index) const {
  // The low word is the length without the terminator, the high word the drawing style. The extra
  // character holds the null that SB_GETTEXTW writes, and the resize cuts it off again.
  const auto length = LOWORD(SendMessageW(Native().window, SB_GETTEXTLENGTHW, index, 0));
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(Native().window, SB_GETTEXTW, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return LayerText(text);
}

void TStatusBar::SetPanelText(int index, std::u16string_view text) {
  SendMessageW(Native().window, SB_SETTEXTW, index,
               reinterpret_cast<LPARAM>(WideText(text).c_str()));
}

TRect TStatusBar::PanelBounds(int index) const {
  RECT r{};
  SendMessageW(Native().window, SB_GETRECT, index, reinterpret_cast<LPARAM>(&r));
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace quillane
