#include "DecodeMemory.h"

#include <algorithm>
#include <chrono>

namespace quillane {

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
// The whole scan's processes together; the program without its threads' buffers (the model,
// the keyword list, the walk); each classifying thread with its idle worker, measured at 46 MB.
constexpr uint64_t kScanMemory = 1536 * kMiB;
constexpr uint64_t kProgramMemory = 96 * kMiB;
constexpr uint64_t kThreadMemory = 48 * kMiB;
// More than this is never needed at once: a picture of 100 megapixels declares about 1 GB.
constexpr uint64_t kMostDecodeMemory = 1100 * kMiB;

uint64_t DecodeMemoryBeside(size_t threads) {
  return std::min(kMostDecodeMemory, kScanMemory - kProgramMemory - threads * kThreadMemory);
}

}  // namespace

DecodeMemory& DecodeMemory::Shared() {
  static DecodeMemory shared(DecodeMemoryBeside(1));
  return shared;
}

void DecodeMemory::SizeFor(size_t threads) {
  std::lock_guard lock(mutex_);
  total_ = DecodeMemoryBeside(std::min(threads, kMostClassifyingThreads));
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
