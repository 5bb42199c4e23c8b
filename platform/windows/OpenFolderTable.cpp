/*
 * Keeps open folders in numbered slots under one mutex, reusing the slots of removed folders.
 */
#include "OpenFolderTable.h"

namespace quillane {

OpenFolderTable& OpenFolderTable::Instance() {
  static OpenFolderTable table;
  return table;
}

int OpenFolderTable::Add(OpenFolderRecord record) {
  std::lock_guard lock(mutex_);
  auto owned = std::make_unique<OpenFolderRecord>(std::move(record));
  if (free_.empty()) {
    records_.push_back(std::move(owned));
    return static_cast<int>(records_.size() - 1);
  }
  // The slot freed last is reused first, so a number kept after Remove may come to mean another
  // folder.
  const int number = free_.back();
  free_.pop_back();
  records_[static_cast<size_t>(number)] = std::move(owned);
  return number;
}

// The lock covers only the lookup; the reference outlives it because growing records_ moves
// pointers, not records.
const OpenFolderRecord& OpenFolderTable::At(int number) {
  std::lock_guard lock(mutex_);
  return *records_[static_cast<size_t>(number)];
}

void OpenFolderTable::Remove(int number) {
  std::lock_guard lock(mutex_);
  records_[static_cast<size_t>(number)].reset();
  free_.push_back(number);
}

}  // namespace quillane
