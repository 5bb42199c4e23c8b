/*
 * Carries out the operations shared by the controls on the window held in the control's native
 * part. Position, caption, visibility and enabled state are read back from that window, while
 * font, colour, cursor and alignment are kept in the native part. Natives hear of new bounds and
 * fonts through BoundsChanged and FontChanged, so that they can adjust their own windows.
 */
#include "Control.h"

#include "NativeControl.h"

namespace quillane {

TControl::TControl(TWinControl* parent, TNativeControl* native, bool tabStop)
    : parent_(parent), native_(native), tabStop_(tabStop) {
  // The link back to the control has to be set before a derived constructor's body runs: setting a
  // label's caption there already measures text through the owner.
  native_->owner = this;
  if (parent_ != nullptr) parent_->controls_.push_back(this);
}

TRect TControl::BoundsRect() const {
  RECT r{};
  GetWindowRect(native_->window, &r);
  // A RECT is two points, so both corners are mapped into the parent's client area; without a
  // parent the screen coordinates stay.
  if (const HWND parent = GetParent(native_->window))
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void TControl::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(native_->window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  native_->BoundsChanged();
}

void TControl::SetAlign(TAlign align) {
  native_->align = align;
  // Only Client moves the control here, filling the parent's present client area; other values are
  // just stored.
  if (align != TAlign::Client || parent_ == nullptr) return;
  RECT client{};
  GetClientRect(ClientWindowOf(parent_), &client);
  SetBounds(0, 0, client.right, client.bottom);
}

std::u16string TControl::Caption() const { return native_->Caption(); }

void TControl::SetCaption(std::u16string_view caption) { native_->SetCaption(caption); }

void TControl::SetFont(const TFont& font) {
  LOGFONTW face{};
  face.lfHeight = -font.Height;  // negative: the height of the characters, not of the cell
  face.lfWeight = FW_NORMAL;
  face.lfCharSet = DEFAULT_CHARSET;
  face.lfQuality = DEFAULT_QUALITY;
  // The copy stops at 31 characters, and the zeroed structure supplies the final zero.
  if (!font.Names.empty())
    wcsncpy(face.lfFaceName, WideText(font.Names.front()).c_str(), LF_FACESIZE - 1);
  if (native_->font != nullptr) DeleteObject(native_->font);
  native_->font = CreateFontIndirectW(&face);
  native_->textColor = font.Color;
  // Controls without a font of their own show this one, as they would have inherited it.
  const auto apply = [](auto& self, TControl& control, HFONT shown) -> void {
    SendMessageW(control.Native().window, WM_SETFONT, reinterpret_cast<WPARAM>(shown), TRUE);
    control.Native().FontChanged();
    // The walk stops at a child with its own font, and so leaves that child's children alone too.
    if (auto* holder = dynamic_cast<TWinControl*>(&control))
      for (TControl* child : holder->Controls())
        if (child->Native().font == nullptr) self(self, *child, shown);
  };
  apply(apply, *this, native_->font);
}

TCursor TControl::Cursor() const { return native_->cursor; }

void TControl::SetCursor(TCursor cursor) { native_->cursor = cursor; }

bool TControl::Visible() const {
  // Reads the control's own style bit, so a control in a hidden parent can still count as visible.
  return (GetWindowLongPtrW(native_->window, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TControl::SetVisible(bool visible) {
  ShowWindow(native_->window, visible ? SW_SHOWNA : SW_HIDE);
}

bool TControl::Enabled() const { return IsWindowEnabled(native_->window) != FALSE; }

void TControl::SetEnabled(bool enabled) { EnableWindow(native_->window, enabled); }

void TControl::SetFocus() { ::SetFocus(native_->window); }

void TControl::MouseClick() {
  RECT client{};
  GetClientRect(native_->window, &client);
  const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
  SendMessageW(native_->window, WM_LBUTTONDOWN, MK_LBUTTON, centre);
  SendMessageW(native_->window, WM_LBUTTONUP, 0, centre);
}

int TWinControl::ClientWidth() const {
  RECT client{};
  GetClientRect(ClientWindowOf(this), &client);
  return client.right;
}

int TWinControl::ClientHeight() const {
  RECT client{};
  GetClientRect(ClientWindowOf(this), &client);
  return client.bottom;
}

}  // namespace quillane
