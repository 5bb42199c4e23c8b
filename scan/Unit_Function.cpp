// DelayWithMessages: a wait that keeps serving the window.
#include "Unit_Function.h"

namespace quillane {

void DelayWithMessages(MessageQueue& queue, int32_t milliseconds) {
  const uint32_t deadline = queue.TickCount() + static_cast<uint32_t>(milliseconds);
  int32_t remaining = milliseconds;
  while (remaining > 0) {
    if (!queue.WaitForInput(remaining)) break;
    queue.ProcessMessages();
    // A signed difference, so the wrap of the tick count does no harm.
    remaining = static_cast<int32_t>(deadline - queue.TickCount());
  }
}

}  // namespace quillane
