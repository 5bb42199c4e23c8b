#pragma once

#include "MessageQueue.h"

namespace quillane {

// Message services of the Qt event loop.
class QtMessageQueue : public MessageQueue {
 public:
  void ProcessMessages() override;
  bool WaitForInput(int32_t milliseconds) override;
  uint32_t TickCount() override;
};

}  // namespace quillane
