#include "DecodeMemory.h"

#include <chrono>

namespace quillane {

DecodeMemory& DecodeMemory::Shared() {
  // 1.5 GiB for the whole scan: about 250 MB for the program (the model and each thread's
  // network buffers) and 20 MB for each idle worker leave this to their decoding.
  static DecodeMemory shared(uint64_t{1100} << 20);
  return shared;
}

DecodeMemory::Grant DecodeMemory::Reserve(uint64_t bytes,
                                          const std::function<bool()>& keepWaiting) {
  if (bytes > total_) return Grant::TooBig;
  std::unique_lock lock(mutex_);
  while (used_ + bytes > total_) {
    released_.wait_for(lock, std::chrono::milliseconds(50));
    if (used_ + bytes <= total_) break;
    lock.unlock();
    const bool keep = keepWaiting();
    lock.lock();
    if (!keep) return Grant::Stopped;
  }
  used_ += bytes;
  return Grant::Granted;
}

void DecodeMemory::Release(uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    used_ -= bytes;
  }
  released_.notify_all();
}

}  // namespace quillane
