// DelayWithMessages: a wait that keeps serving the window.
#pragma once

#include <cstdint>

#include "MessageQueue.h"

namespace quillane {

// Waits `milliseconds` while the window goes on being served: whenever input arrives before
// the deadline it is processed and the wait goes on. Zero or less returns at once without
// processing anything.
void DelayWithMessages(MessageQueue& queue, int32_t milliseconds);

}  // namespace quillane
