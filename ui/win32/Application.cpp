#include "Application.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "ApplicationWindow.h"
#include "NativeControl.h"
#include "UiMessageQueue.h"

namespace quillane {

TApplication::TApplication() : messages_(std::make_unique<UiMessageQueue>()) { Application = this; }

bool TApplication::Initialize() {
  static const bool started = [] {
    // The shell's folder services and the picture decoder are COM objects of this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)started;
  // A quit request left over from an application object before this one is not for it.
  MSG stale{};
  while (PeekMessageW(&stale, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  return true;
}

void TApplication::SetTitle(std::u16string_view title) {
  title_ = title;
  SetWindowTextW(ApplicationWindow(), WideText(title).c_str());
}

int TApplication::Run() {
  if (mainForm_ == nullptr || terminated_) return 0;
  mainForm_->Show();
  return static_cast<UiMessageQueue&>(*messages_).RunUntilQuit();
}

void TApplication::QuitMessageLoop() { PostQuitMessage(0); }

}  // namespace quillane
