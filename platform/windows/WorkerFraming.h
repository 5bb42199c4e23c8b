#pragma once

#include <cstdint>

namespace quillane {

// What comes before each request on the pipe to a worker: the request's length and the value of
// the file's handle, already duplicated into the worker's process (0: no file). Answers carry
// their length alone, as four bytes.
struct WorkerRequestHeader {
  uint64_t length = 0;
  uint64_t file = 0;
};
static_assert(sizeof(WorkerRequestHeader) == 16);

}  // namespace quillane
