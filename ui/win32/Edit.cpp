/*
 * Wraps the system's single-line edit control, which scrolls sideways as the text grows. Its text,
 * read-only state and border are kept in the window itself.
 */
#include "Edit.h"

#include "NativeControl.h"

namespace quillane {

TEdit::TEdit(TWinControl* parent, std::u16string_view text)
    : TControl(parent,
               new TNativeControl(CreateChildWindow(parent, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL,
                                                    WS_EX_CLIENTEDGE)),
               true) {
  SetCaption(text);
}

bool TEdit::ReadOnly() const {
  return (GetWindowLongPtrW(Native().window, GWL_STYLE) & ES_READONLY) != 0;
}

void TEdit::SetReadOnly(bool readOnly) {
  SendMessageW(Native().window, EM_SETREADONLY, readOnly, 0);
}

void TEdit::SetBorder(bool border) {
  const HWND window = Native().window;
  LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
  extended = border ? extended | WS_EX_CLIENTEDGE : extended & ~WS_EX_CLIENTEDGE;
  SetWindowLongPtrW(window, GWL_EXSTYLE, extended);
  // The window's frame is measured anew only with SWP_FRAMECHANGED; without it the changed edge
  // style would not show. The other flags keep place, size, order and activation.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace quillane
