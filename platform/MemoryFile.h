#pragma once

#include <cstdint>
#include <span>

#include "ReadableFile.h"

namespace quillane {

// Bytes made into an open file that has no name in any folder, so that what was unpacked in
// memory can be handed to a decoder worker as any file is, and nothing is written where a user
// or another program would find it. Filled once, then finished into a file read from its start.
class MemoryFileWriter {
 public:
  MemoryFileWriter();
  ~MemoryFileWriter();
  MemoryFileWriter(const MemoryFileWriter&) = delete;
  MemoryFileWriter& operator=(const MemoryFileWriter&) = delete;

  // False once the system refused a step (no memory, say); later calls then do nothing.
  bool Append(std::span<const uint8_t> bytes);
  // The bytes appended, as a regular file opened for reading that the writer no longer holds;
  // a file that is not open (OpenError() set) when a step failed.
  ReadableFile Finish();

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace quillane
