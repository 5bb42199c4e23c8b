#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FolderHandle.h"

namespace quillane {

// The folders a walk has met: one insertion per folder entered, so it is kept in one flat
// table (open addressing) rather than a node per folder.
class FolderIdentitySet {
 public:
  // False when `folder` was in the set already.
  bool Insert(const FolderIdentity& folder) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    FolderIdentity& slot = slots_[SlotOf(slots_, folder)];
    if (slot == folder) return false;
    slot = folder;
    ++size_;
    return true;
  }
  bool Contains(const FolderIdentity& folder) const {
    return !slots_.empty() && slots_[SlotOf(slots_, folder)] == folder;
  }

 private:
  // No device has this number, so no folder this identity.
  static constexpr FolderIdentity kFree{UINT64_MAX, UINT64_MAX};

  // The slot that holds `folder`, or the free one where it belongs.
  static size_t SlotOf(const std::vector<FolderIdentity>& slots, const FolderIdentity& folder) {
    const size_t mask = slots.size() - 1;
    const size_t hash = FolderIdentityHash()(folder);
    for (size_t i = (hash ^ hash >> 29) & mask;; i = (i + 1) & mask) {
      if (slots[i] == folder || slots[i] == kFree) return i;
    }
  }

  void Grow() {
    std::vector<FolderIdentity> old(slots_.empty() ? 1024 : slots_.size() * 2, kFree);
    old.swap(slots_);
    for (const FolderIdentity& folder : old)
      if (!(folder == kFree)) slots_[SlotOf(slots_, folder)] = folder;
  }

  std::vector<FolderIdentity> slots_;
  size_t size_ = 0;
};

}  // namespace quillane
