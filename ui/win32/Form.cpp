/*
 * Runs the program's top-level windows, owned by the application's window so that they are
 * minimised along with it. FormWindowProc handles closing, minimising, background and focus, and
 * offers the remaining messages to ServeChildren before the system's default. Closing the main
 * form asks the application to terminate, while other forms are hidden and report through OnClose.
 * Keys and delayed calls go through the application's message queue, so Application must exist
 * before PressKey or PostCall is used.
 */
#include "Form.h"

#include <algorithm>
#include <cstdlib>

#include "Application.h"
#include "ApplicationWindow.h"
#include "NativeControl.h"
#include "Pictures.h"
#include "UiMessageQueue.h"

namespace quillane {
namespace {

// Without WS_THICKFRAME and WS_MAXIMIZEBOX the user cannot resize or maximise the form.
// WS_CLIPCHILDREN keeps the background fill from painting over the controls.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Holds what the window procedure and TForm share about one form; `icons` and `iconSizes` run in
// parallel, so an entry must be added to both.
class FormNative : public TNativeControl {
 public:
  using TNativeControl::TNativeControl;
  ~FormNative() override {
    for (HICON icon : icons) DestroyIcon(icon);
  }
  std::vector<HICON> icons;
  std::vector<int> iconSizes;
  int background = COLOR_WINDOW;
  bool centred = false;
  HWND lastFocus = nullptr;  // the control that gets the focus back when the form is activated
};

bool IsMainForm(const TControl* form) {
  return Application != nullptr && Application->MainForm() == form;
}

LRESULT CALLBACK FormWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TNativeControl* native = NativeOfWindow(window);
  // Messages sent while CreateWindowExW runs come before the native part exists, so they get the
  // default handling. Past this test the cast holds, since windows of this class are made for
  // FormNative.
  if (native == nullptr || native->window != window)
    return DefWindowProcW(window, message, wParam, lParam);
  FormNative& form = static_cast<FormNative&>(*native);
  switch (message) {
    case WM_CLOSE:
      // The form is never destroyed by closing: the program ends through the application's
      // rules, which keep it shown while a command runs.
      if (!IsMainForm(form.owner)) {
        // The form is hidden first, so OnClose runs with it already off the screen.
        ShowWindow(window, SW_HIDE);
        if (auto* closed = static_cast<TForm*>(form.owner); closed->OnClose) closed->OnClose();
      } else {
        Application->Terminate();
      }
      return 0;
    case WM_SYSCOMMAND:
      // The form goes down with the application's window, which carries the taskbar button.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        MinimiseApplication();
        return 0;
      }
      break;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(form.background));
      return 1;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window, focus)) form.lastFocus = focus;
      } else if (form.lastFocus != nullptr && IsWindow(form.lastFocus)) {
        SetFocus(form.lastFocus);
        return 0;
      }
      break;
    default: {
      LRESULT result = 0;
      if (ServeChildren(window, message, wParam, lParam, result)) return result;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* FormWindowClass() {
  // The class is registered once, at the first form; its atom then stands in for the class name.
  static const ATOM atom = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FormWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"QuillaneForm";
    return RegisterClassExW(&windowClass);
  }();
  return reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(atom));
}

HWND CreateFormWindow() {
  return CreateWindowExW(0, FormWindowClass(), L"", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, ApplicationWindow(), nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

UiMessageQueue& Queue() { return static_cast<UiMessageQueue&>(Application->Messages()); }

// The icon of `icons` whose size is nearest to `wanted`.
HICON NearestIcon(const FormNative& form, int wanted) {
  // On a tie the icon loaded first wins: with sizes 16 and 32 and 24 wanted, both are 8 away and
  // 16 is taken. Without icons the result is null.
  HICON best = nullptr;
  int bestDistance = 0;
  for (size_t i = 0; i < form.icons.size(); ++i) {
    const int distance = std::abs(form.iconSizes[i] - wanted);
    if (best == nullptr || distance < bestDistance) {
      best = form.icons[i];
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

TForm::TForm() : TWinControl(nullptr, new FormNative(CreateFormWindow()), false) {}

TForm::~TForm() {
  // Calls are posted under the form's address, so the queue is told to forget it before the
  // address dies. At the program's end Application may already be gone, and Queue() would go
  // through a null pointer.
  if (Application != nullptr) Queue().Forget(this);
}

void TForm::SetClientSize(int width, int height) {
  RECT frame{0, 0, width, height};
  // The rectangle grows outwards from the client area. If the frame took 3 pixels a side and the
  // caption 23, 400 by 300 would become (-3, -26, 403, 303), a window of 406 by 329.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(Native().window, GWL_STYLE)),
                     FALSE, static_cast<DWORD>(GetWindowLongPtrW(Native().window, GWL_EXSTYLE)));
  SetWindowPos(Native().window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TForm::Resizable() const {
  return (GetWindowLongPtrW(Native().window, GWL_STYLE) & WS_THICKFRAME) != 0;
}

bool TForm::HasMinimizeButton() const {
  return (GetWindowLongPtrW(Native().window, GWL_STYLE) & WS_MINIMIZEBOX) != 0;
}

bool TForm::HasMaximizeButton() const {
  return (GetWindowLongPtrW(Native().window, GWL_STYLE) & WS_MAXIMIZEBOX) != 0;
}

void TForm::SetColor(TColor color) {
  // Any colour but BtnFace gives the window colour.
  NativeOf<FormNative>(*this).background = color == TColor::BtnFace ? COLOR_BTNFACE : COLOR_WINDOW;
  InvalidateRect(Native().window, nullptr, TRUE);
}

void TForm::SetIcon(const std::vector<std::string>& pictures) {
  FormNative& form = NativeOf<FormNative>(*this);
  // Pictures that yield no icon are skipped, and a further call adds to the icons already held.
  for (const std::string& picture : pictures) {
    int size = 0;
    if (HICON icon = LoadPictureIcon(picture, size)) {
      form.icons.push_back(icon);
      form.iconSizes.push_back(size);
    }
  }
  const HICON small = NearestIcon(form, GetSystemMetrics(SM_CXSMICON));
  const HICON big = NearestIcon(form, GetSystemMetrics(SM_CXICON));
  // The application's window gets the icons too, as it carries the taskbar button. WM_SETICON does
  // not copy an icon, so the handles stay with the form until its destructor.
  for (HWND window : {Native().window, ApplicationWindow()}) {
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  }
}

std::vector<int> TForm::IconSizes() const { return NativeOf<FormNative>(*this).iconSizes; }

void TForm::Show() {
  FormNative& form = NativeOf<FormNative>(*this);
  // Centred at the first showing only, with the size it has by then; later the form appears where
  // the user left it.
  if (!form.centred) {
    form.centred = true;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT frame{};
    GetWindowRect(Native().window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // In a work area of 1920 by 1040 at the origin, a form of 800 by 600 goes to (560, 220).
    SetWindowPos(Native().window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(Native().window, SW_SHOW);
  UpdateWindow(Native().window);
}

void TForm::Close() { SendMessageW(Native().window, WM_CLOSE, 0, 0); }

TControl* TForm::ActiveControl() const {
  HWND focus = GetFocus();
  // While another window is active the focus is elsewhere, so the remembered control answers.
  // IsChild is asked again because that handle may be stale.
  if (focus == nullptr || !IsChild(Native().window, focus))
    focus = NativeOf<FormNative>(*this).lastFocus;
  if (focus == nullptr || !IsChild(Native().window, focus)) return nullptr;
  TNativeControl* native = NativeOfWindow(focus);
  return native == nullptr ? nullptr : native->owner;
}

void TForm::PressKey(TKey key) {
  // Tab and ShiftTab share a virtual key; only the shift state set below tells them apart.
  static const std::pair<TKey, WPARAM> kKeys[] = {
      {TKey::Tab, VK_TAB}, {TKey::ShiftTab, VK_TAB}, {TKey::Enter, VK_RETURN},
      {TKey::Up, VK_UP},   {TKey::Down, VK_DOWN},    {TKey::Home, VK_HOME},
      {TKey::End, VK_END}, {TKey::F2, VK_F2},        {TKey::CtrlR, 'R'}};
  HWND target = GetFocus();
  if (target == nullptr || !IsChild(Native().window, target)) target = Native().window;
  // Shift is held down for the thread, as the keyboard would hold it.
  BYTE keys[256]{};
  GetKeyboardState(keys);
  const BYTE shift = keys[VK_SHIFT];
  const BYTE control = keys[VK_CONTROL];
  // The high bit, 0x80, marks a key as held down. The state must be set before the key is
  // delivered and put back afterwards, or later keys would seem to come with Shift or Ctrl.
  if (key == TKey::ShiftTab) keys[VK_SHIFT] |= 0x80;
  if (key == TKey::CtrlR) keys[VK_CONTROL] |= 0x80;
  SetKeyboardState(keys);
  for (const auto& [layerKey, virtualKey] : kKeys)
    if (layerKey == key) Queue().DeliverKey(target, virtualKey);
  keys[VK_SHIFT] = shift;
  keys[VK_CONTROL] = control;
  SetKeyboardState(keys);
}

void TForm::PostCall(std::function<void()> call, int milliseconds) {
  Queue().Post(this, std::move(call), milliseconds);
}

// The message queue asks the form about the keys pressed in it (UiMessageQueue).
void TForm::SetShortcut(TKey key, std::function<void()> command) {
  BindShortcut(key, std::move(command));
}

}  // namespace quillane
