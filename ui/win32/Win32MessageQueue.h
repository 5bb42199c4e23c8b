#pragma once

#include "MessageQueue.h"

struct tagMSG;

namespace quillane {

// The calling thread's Win32 message queue: PeekMessage and DispatchMessage serve what is
// pending, MsgWaitForMultipleObjects waits for new input, GetTickCount counts.
class Win32MessageQueue : public MessageQueue {
 public:
  void ProcessMessages() override;
  bool WaitForInput(int32_t milliseconds) override;
  uint32_t TickCount() override;

 protected:
  // Sees each message before it is translated and dispatched; true when it took it.
  virtual bool PreTranslateMessage(tagMSG& /*message*/) { return false; }
};

}  // namespace quillane
