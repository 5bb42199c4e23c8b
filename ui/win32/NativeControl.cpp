/*
 * Ties each Win32 window to the control object behind it through a window property, so that a
 * container can hand a message on to the child that sent it. The constructor stores the pointer,
 * NativeOfWindow finds it again by climbing the parent chain, and ServeChildren relies on that
 * lookup to route commands, notifications, text colours and cursors. New child windows are made on
 * the parent's client window and take the font their ancestors show.
 */
#include "NativeControl.h"

#include <windows.h>
#include <commctrl.h>

namespace quillane {
namespace {

constexpr wchar_t kOwnerProperty[] = L"Quillane.Control";

HINSTANCE ThisModule() { return GetModuleHandleW(nullptr); }

LRESULT CALLBACK ContainerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ServeChildren(window, message, wParam, lParam, result)) return result;
  return DefWindowProcW(window, message, wParam, lParam);
}

void FillClientAlignedChildren(HWND container) {
  const TNativeControl* native = NativeOfWindow(container);
  const auto* holder = native == nullptr ? nullptr : dynamic_cast<TWinControl*>(native->owner);
  // Nothing is laid out when no control is found, when its owner is not set yet, or when the owner
  // cannot hold children; dynamic_cast turns a null owner into null as well.
  if (holder == nullptr) return;
  RECT client{};
  GetClientRect(container, &client);
  for (TControl* child : holder->Controls())
    if (child->Native().align == TAlign::Client)
      child->SetBounds(0, 0, client.right - client.left, client.bottom - client.top);
}

}  // namespace

TNativeControl::TNativeControl(HWND window) : window(window) {
  // The property is a plain pointer without ownership, so it must be gone before the object is.
  SetPropW(window, kOwnerProperty, this);
}

TNativeControl::~TNativeControl() {
  // Windows destroys child windows along with their parent, so the window may already be gone.
  // Removing the property first keeps messages sent during DestroyWindow from finding this
  // half-destroyed object through it.
  if (IsWindow(window)) {
    RemovePropW(window, kOwnerProperty);
    DestroyWindow(window);
  }
  if (font != nullptr) DeleteObject(font);
}

std::u16string TNativeControl::Caption() const { return LayerText(WindowText(window)); }

void TNativeControl::SetCaption(std::u16string_view caption) {
  SetWindowTextW(window, WideText(caption).c_str());
}

TNativeControl* NativeOfWindow(HWND window) {
  // The nearest window with the property wins, the given one included. A window without one yields
  // its container's control, so a non-null result does not prove that the window is itself a
  // control.
  for (; window != nullptr; window = GetParent(window))
    if (auto* native = static_cast<TNativeControl*>(GetPropW(window, kOwnerProperty)))
      return native;
  return nullptr;
}

HWND ClientWindowOf(const TWinControl* control) {
  return control == nullptr ? nullptr : control->Native().window;
}

HWND CreateChildWindow(const TWinControl* parent, const wchar_t* windowClass, DWORD style,
                       DWORD extendedStyle) {
  // The window starts with no size, so it stays unseen despite WS_VISIBLE until it is given
  // bounds.
  HWND window = CreateWindowExW(extendedStyle, windowClass, L"",
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                                ClientWindowOf(parent), nullptr, ThisModule(), nullptr);
  if (parent != nullptr)
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(EffectiveFont(*parent)), FALSE);
  return window;
}

HFONT EffectiveFont(const TControl& control) {
  // The font is borrowed from a control or from the system, so the caller must not delete it.
  for (const TControl* at = &control; at != nullptr; at = at->Parent())
    if (at->Native().font != nullptr) return at->Native().font;
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Both types hold 16-bit units on Windows, so units are copied unchanged, unpaired surrogates
// included.
std::wstring WideText(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::u16string LayerText(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

std::wstring WindowText(HWND window) {
  // The extra element is for the terminating null. For a text of 5 characters the buffer has 6,
  // GetWindowTextW returns 5, and the resize drops the null.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool ServeChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      // Commands from menus and accelerators carry no window here and are left to the caller.
      if (lParam == 0) return false;
      if (TNativeControl* child = NativeOfWindow(reinterpret_cast<HWND>(lParam)))
        child->Command(HIWORD(wParam));
      return true;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      TNativeControl* child = NativeOfWindow(header->hwndFrom);
      result = child == nullptr ? 0 : child->Notify(*header);
      return true;
    }
    // Disabled wins over red: a disabled red label is drawn grey. The returned brush belongs to
    // the system and must not be deleted.
    case WM_CTLCOLORSTATIC: {
      const TNativeControl* child = NativeOfWindow(reinterpret_cast<HWND>(lParam));
      const HDC dc = reinterpret_cast<HDC>(wParam);
      COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
      if (child != nullptr && !IsWindowEnabled(child->window))
        text = GetSysColor(COLOR_GRAYTEXT);
      else if (child != nullptr && child->textColor == TColor::Red)
        text = RGB(255, 0, 0);
      SetTextColor(dc, text);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      return true;
    }
    // The hand shows only over a client area, so borders and scroll bars keep their own cursors.
    // The TRUE result stops the class cursor from being set again.
    case WM_SETCURSOR: {
      const TNativeControl* child = NativeOfWindow(reinterpret_cast<HWND>(wParam));
      if (child == nullptr || child->cursor != TCursor::HandPoint || LOWORD(lParam) != HTCLIENT)
        return false;
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      result = TRUE;
      return true;
    }
    case WM_SIZE:
      FillClientAlignedChildren(window);
      return false;
    default:
      return false;
  }
}

const wchar_t* ContainerWindowClass() {
  // The static initialiser registers the class once, on the first call. The atom then serves as
  // the class name, held in the low word of the pointer.
  static const ATOM atom = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ContainerWindowProc;
    windowClass.hInstance = ThisModule();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"QuillaneContainer";
    return RegisterClassExW(&windowClass);
  }();
  return reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(atom));
}

}  // namespace quillane
