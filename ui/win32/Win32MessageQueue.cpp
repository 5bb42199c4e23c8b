/*
 * Implements the message queue interface on the calling thread's queue, letting subclasses take a
 * message before dispatch.
 */
#include "Win32MessageQueue.h"

#include <windows.h>

namespace quillane {

void Win32MessageQueue::ProcessMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (PreTranslateMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool Win32MessageQueue::WaitForInput(int32_t milliseconds) {
  // A negative time means no wait; cast directly, -1 would become INFINITE.
  const DWORD timeout = milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds);
  return MsgWaitForMultipleObjects(0, nullptr, FALSE, timeout, QS_ALLINPUT) != WAIT_TIMEOUT;
}

uint32_t Win32MessageQueue::TickCount() { return GetTickCount(); }

}  // namespace quillane
