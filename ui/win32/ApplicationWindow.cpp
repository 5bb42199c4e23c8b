/*
 * Keeps a window of no size that has the taskbar button for the program and passes what happens to
 * it on to the main form: focus, restoring and closing. Minimising runs the other way, hiding the
 * form and then minimising this window, and a shared flag remembers that the form has to be shown
 * again.
 */
#include "ApplicationWindow.h"

#include "Application.h"
#include "NativeControl.h"

namespace quillane {
namespace {

HWND MainFormWindow() {
  return Application == nullptr || Application->MainForm() == nullptr
             ? nullptr
             : Application->MainForm()->Native().window;
}

// Tells a restore that follows MinimiseApplication from another WM_SIZE, such as one from first
// showing the window; only the former shows the form.
bool formMinimised = false;

LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (const HWND form = MainFormWindow();
          wParam == SIZE_RESTORED && formMinimised && form != nullptr) {
        formMinimised = false;
        ShowWindow(form, SW_SHOW);
        SetActiveWindow(form);
      }
      break;
    case WM_SETFOCUS:
      // Chosen on the taskbar: the main form takes over.
      if (const HWND form = MainFormWindow(); form != nullptr && IsWindowVisible(form)) {
        SetActiveWindow(form);
        return 0;
      }
      break;
    case WM_CLOSE:
      if (Application != nullptr && Application->MainForm() != nullptr)
        Application->MainForm()->Close();
      // Returning here keeps DefWindowProcW from destroying the window, whose handle
      // ApplicationWindow() keeps for good.
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND ApplicationWindow() {
  static const HWND window = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ApplicationWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuillaneApplication";
    RegisterClassExW(&windowClass);
    // Shown, so that it has the taskbar button, but of no size.
    HWND made = CreateWindowExW(0, windowClass.lpszClassName, L"",
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(made, SW_SHOWNOACTIVATE);
    return made;
  }();
  return window;
}

void MinimiseApplication() {
  if (const HWND form = MainFormWindow(); form != nullptr) {
    formMinimised = true;
    ShowWindow(form, SW_HIDE);
  }
  ShowWindow(ApplicationWindow(), SW_MINIMIZE);
}

}  // namespace quillane
