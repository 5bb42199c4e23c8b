#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FolderHandle.h"

namespace quillane {

// What a Windows FolderHandle stands for: Windows lists a folder by its path, so an open folder
// is its long path ("\\?\" form, ending in a separator) with the identity it had when opened.
struct OpenFolderRecord {
  std::wstring path;
  FolderIdentity identity;
};

// The process's open folders, numbered like file descriptors: the number is what a
// FolderHandle holds. Threads of a parallel scan share it.
class OpenFolderTable {
 public:
  static OpenFolderTable& Instance();

  int Add(OpenFolderRecord record);
  // The record of an open number; it stays where it is until that number is removed.
  const OpenFolderRecord& At(int number);
  void Remove(int number);

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<OpenFolderRecord>> records_;
  std::vector<int> free_;
};

}  // namespace quillane
