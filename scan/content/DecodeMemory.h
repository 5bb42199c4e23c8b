#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace quillane {

// The most threads that classify at once in one scan: each brings its network's buffers and
// an idle worker (about 46 MB together), and 1.5 GiB must hold them all with room to decode.
inline constexpr size_t kMostClassifyingThreads = 16;

// The memory the decoder workers of this program may take at once beyond what they hold
// idle, shared by all of them: with any number of threads, a scan's processes stay within a
// fixed total. A decode whose picture declares more than is free waits until the others give
// theirs back; one that declares more than the whole is never started.
class DecodeMemory {
 public:
  explicit DecodeMemory(uint64_t total) : total_(total) {}

  // The program's own: what is left of 1.5 GiB once the program and its idle workers are in,
  // for one classifying thread until SizeFor says how many there are.
  static DecodeMemory& Shared();
  // Makes the whole what is left of 1.5 GiB beside `threads` classifying threads (at most
  // kMostClassifyingThreads), each with its worker; called before any of them starts.
  void SizeFor(size_t threads);

  enum class Grant { Granted, TooBig, Stopped };
  // Waits until `bytes` are free, asking `keepWaiting` about every 50 ms.
  Grant Reserve(uint64_t bytes, const std::function<bool()>& keepWaiting);
  void Release(uint64_t bytes);

 private:
  uint64_t total_;
  std::mutex mutex_;
  std::condition_variable released_;
  uint64_t used_ = 0;
};

// Memory reserved for as long as it lives.
class DecodeMemoryReservation {
 public:
  DecodeMemoryReservation(DecodeMemory& memory, uint64_t bytes) : memory_(memory), bytes_(bytes) {}
  ~DecodeMemoryReservation() { memory_.Release(bytes_); }
  DecodeMemoryReservation(const DecodeMemoryReservation&) = delete;
  DecodeMemoryReservation& operator=(const DecodeMemoryReservation&) = delete;

 private:
  DecodeMemory& memory_;
  const uint64_t bytes_;
};

}  // namespace quillane
