#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ReadableFile.h"

namespace quillane {

// A worker's end of the channel to the program that started it (WorkerProcess): requests come
// in with the file they concern, answers go out.
class WorkerChannel {
 public:
  // The next request and the file handed over with it; false once the program is gone or
  // breaks the channel's framing.
  bool Receive(std::vector<uint8_t>& message, ReadableFile& file);
  // False once the program is gone.
  bool Send(std::span<const uint8_t> message);
};

}  // namespace quillane
