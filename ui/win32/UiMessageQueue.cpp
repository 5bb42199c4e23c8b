/*
 * Runs the user interface's message loop together with delayed calls kept in a list. Each pass
 * runs the calls that are due, then drains the Win32 queue, offering each message to
 * PreTranslateMessage before dispatch. RunUntilQuit then sleeps until new input or the next due
 * call.
 */
#include "UiMessageQueue.h"

#include <algorithm>

#include "Application.h"
#include "NativeControl.h"
#include "TabChain.h"

namespace quillane {

void UiMessageQueue::ProcessMessages() {
  RunDueCalls();
  Win32MessageQueue::ProcessMessages();
}

int UiMessageQueue::RunUntilQuit() {
  for (;;) {
    RunDueCalls();
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // Checked before PreTranslateMessage, which would swallow WM_QUIT and keep this loop
      // running.
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      if (PreTranslateMessage(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, UntilNextCall(), QS_ALLINPUT);
  }
}

void UiMessageQueue::Post(const TForm* form, std::function<void()> call, int milliseconds) {
  // The sum may wrap with the tick counter; comparisons elsewhere use the signed difference. With
  // due 0xFFFFFFF0 and now 0x10 the difference is 32, so the call is due.
  const uint32_t due = GetTickCount() + static_cast<uint32_t>(std::max(milliseconds, 0));
  calls_.push_back({nextSequence_++, due, form, std::move(call)});
}

void UiMessageQueue::Forget(const TForm* form) {
  calls_.remove_if([form](const PostedCall& posted) { return posted.form == form; });
}

void UiMessageQueue::RunDueCalls() {
  // Calls posted while these run wait for the next pass, as a message posted now would.
  const uint64_t limit = nextSequence_;
  const uint32_t now = GetTickCount();
  for (;;) {
    const auto due = std::find_if(calls_.begin(), calls_.end(), [&](const PostedCall& posted) {
      return posted.sequence < limit && static_cast<int32_t>(now - posted.due) >= 0;
    });
    if (due == calls_.end()) return;
    // Moved out and erased before it runs, because the call may post, forget or process messages
    // itself. The search restarts from the front each time for the same reason, so due calls run
    // in posting order, not by due time.
    const std::function<void()> call = std::move(due->call);
    calls_.erase(due);
    call();
  }
}

DWORD UiMessageQueue::UntilNextCall() const {
  DWORD wait = INFINITE;
  const uint32_t now = GetTickCount();
  for (const PostedCall& posted : calls_) {
    // Negative when overdue, which becomes a wait of 0.
    const int32_t left = static_cast<int32_t>(posted.due - now);
    wait = std::min(wait, static_cast<DWORD>(std::max(left, 0)));
  }
  return wait;
}

void UiMessageQueue::DeliverKey(HWND target, WPARAM key) {
  for (const UINT kind : {WM_KEYDOWN, WM_KEYUP}) {
    MSG message{};
    message.hwnd = target;
    message.message = kind;
    message.wParam = key;
    // A repeat count of 1; the release also sets the two top bits, for a key that was down and is
    // going up.
    message.lParam = kind == WM_KEYDOWN ? 1 : static_cast<LPARAM>(0xC0000001u);
    if (PreTranslateMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool UiMessageQueue::PreTranslateMessage(MSG& message) {
  // Taken from the queue by nested message processing, a request to quit only marks the
  // program as ending; it ends once the outermost command has returned.
  if (message.message == WM_QUIT) {
    if (Application != nullptr) Application->Terminate();
    return true;
  }
  if (message.message != WM_KEYDOWN) return false;
  TNativeControl* native = NativeOfWindow(message.hwnd);
  if (native == nullptr || native->owner == nullptr) return false;
  // A form's shortcut, wherever its focus is.
  if (message.wParam == 'R' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    if (TForm* form = native->owner->ParentForm();
        form != nullptr && form->RunShortcut(TKey::CtrlR))
      return true;
  }
  if (message.wParam == VK_TAB) {
    TForm* form = native->owner->ParentForm();
    if (form == nullptr) return false;
    const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Tab counts as taken even when the chain offers no next control.
    if (TControl* next = NextInTabChain(*form, form->ActiveControl(), !backwards)) next->SetFocus();
    return true;
  }
  return native->TakeKey(message.wParam);
}

}  // namespace quillane
