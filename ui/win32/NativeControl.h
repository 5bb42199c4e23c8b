#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "Control.h"

namespace quillane {

// A control's window, and how the kind answers what its parent forwards to it: its commands,
// notifications, colours and keys. The window is destroyed with the control, its children
// first.
class TNativeControl {
 public:
  explicit TNativeControl(HWND window);
  virtual ~TNativeControl();
  TNativeControl(const TNativeControl&) = delete;
  TNativeControl& operator=(const TNativeControl&) = delete;

  virtual std::u16string Caption() const;
  virtual void SetCaption(std::u16string_view caption);
  // A WM_COMMAND the control sent to its parent.
  virtual void Command(WORD /*code*/) {}
  // A WM_NOTIFY the control sent to its parent.
  virtual LRESULT Notify(const NMHDR& /*header*/) { return 0; }
  // A key pressed in the control, before the window's own handling; true when taken.
  virtual bool TakeKey(WPARAM /*key*/) { return false; }
  virtual void FontChanged() {}
  // The program moved or resized the control.
  virtual void BoundsChanged() {}

  HWND window;
  TControl* owner = nullptr;
  HFONT font = nullptr;  // the control's own font, or null while it shows its parent's
  TColor textColor = TColor::WindowText;
  TCursor cursor = TCursor::Default;
  TAlign align = TAlign::None;
};

// The control whose window is `window`, or whose window holds it (a combo box's edit line).
TNativeControl* NativeOfWindow(HWND window);

template <typename Native>
Native& NativeOf(const TControl& control) {
  return static_cast<Native&>(control.Native());
}

// The window that the children of `control` are created on; null for none.
HWND ClientWindowOf(const TWinControl* control);

// A shown child window of a standard class on `parent`'s client window, in the
// font its parent shows.
HWND CreateChildWindow(const TWinControl* parent, const wchar_t* windowClass, DWORD style,
                       DWORD extendedStyle = 0);

// The font a control shows: its own, else the nearest ancestor's, else the system's.
HFONT EffectiveFont(const TControl& control);

std::wstring WideText(std::u16string_view text);
std::u16string LayerText(std::wstring_view text);
std::wstring WindowText(HWND window);

// What a window that holds controls (the form, a page, a group box) does for its children:
// passes on their commands and notifications, colours their text, shows their cursor, keeps
// client-aligned ones filling it. True when `message` was one of those.
bool ServeChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The window class of the pages and group boxes: a plain area in the button-face colour.
const wchar_t* ContainerWindowClass();

}  // namespace quillane
