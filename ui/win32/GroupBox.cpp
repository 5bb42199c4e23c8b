/*
 * Draws a titled frame on a plain container window that can hold other controls. A subclass
 * procedure takes over painting and asks for a repaint when size or caption changes, passing other
 * messages on.
 */
#include "GroupBox.h"

#include <windows.h>
#include <commctrl.h>

#include "NativeControl.h"

namespace quillane {
namespace {

// The etched frame, with the caption (if any) set into its top edge.
void PaintFrame(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  const TNativeControl* native = NativeOfWindow(window);
  const HGDIOBJ before = SelectObject(dc, EffectiveFont(*native->owner));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT frame{};
  GetClientRect(window, &frame);
  // The top edge runs through the middle of the caption: text 16 high puts it at 8.
  frame.top += metrics.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const std::wstring caption = WindowText(window);
  if (!caption.empty()) {
    // The text's opaque background covers the edge behind it, and the added spaces leave a gap at
    // both ends.
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text{8, 0, frame.right - 8, metrics.tmHeight};
    DrawTextW(dc, (L" " + caption + L" ").c_str(), -1, &text,
              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  SelectObject(dc, before);
  EndPaint(window, &paint);
}

LRESULT CALLBACK GroupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
  switch (message) {
    case WM_PAINT:
      PaintFrame(window);
      return 0;
    case WM_SIZE:
    case WM_SETTEXT:
      // Painting comes later, once DefSubclassProc has stored the new caption, so the old one is
      // not drawn again.
      InvalidateRect(window, nullptr, TRUE);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(
          parent,
          new TNativeControl(CreateChildWindow(parent, ContainerWindowClass(), WS_CLIPCHILDREN)),
          false) {
  SetWindowSubclass(Native().window, GroupBoxProc, 0, 0);
}

}  // namespace quillane
