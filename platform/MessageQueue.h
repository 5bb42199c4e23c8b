#pragma once

#include <cstdint>

namespace quillane {

// The window system's message services that the scan relies on: serving pending input and
// waiting for new input with a time-out.
class MessageQueue {
 public:
  virtual ~MessageQueue() = default;

  // Dispatches every pending message, input and repainting included.
  virtual void ProcessMessages() = 0;
  // Waits until new input reaches the queue or `milliseconds` pass. False on the time-out;
  // true when input arrived or the wait itself failed.
  virtual bool WaitForInput(int32_t milliseconds) = 0;
  // A millisecond tick count that wraps at 32 bits.
  virtual uint32_t TickCount() = 0;
};

}  // namespace quillane
