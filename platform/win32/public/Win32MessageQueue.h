#pragma once

#include "MessageQueue.h"

namespace quillane {

// The calling thread's Win32 message queue: PeekMessage and DispatchMessage serve what is
// pending, MsgWaitForMultipleObjects waits for new input, GetTickCount counts.
class Win32MessageQueue : public MessageQueue {
 public:
  void ProcessMessages() override;
  bool WaitForInput(int32_t milliseconds) override;
  uint32_t TickCount() override;
};

}  // namespace quillane
