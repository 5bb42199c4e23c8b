#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "FolderHandle.h"

namespace quillane {

// The entries of one open folder in the order the system gives them ("." and ".." included),
// read whole at once, with each entry's folder bit: set for a folder and for a link whose
// target is a folder, however many links lead there.
class FolderListing {
 public:
  FolderListing() = default;
  explicit FolderListing(const FolderHandle& folder) { Read(folder); }

  // Lists `folder` in place of what was listed before, keeping the buffers.
  void Read(const FolderHandle& folder);

  size_t Count() const { return entries_.size(); }
  std::string_view Name(size_t index) const;
  // A NUL-terminated copy of the name, for the system calls.
  const char* NameData(size_t index) const { return names_.data() + entries_[index].offset; }
  bool IsFolder(size_t index) const { return entries_[index].isFolder; }
  // One past the last entry with the folder bit; 0 when there is none.
  size_t FolderEnd() const { return folderEnd_; }
  // The error that cut the listing short (0 when it was read to its end).
  int Error() const { return error_; }

 private:
  struct Entry {
    size_t offset;  // into names_, each name followed by a NUL
    size_t length;
    bool isFolder;
  };

  std::string names_;
  std::vector<Entry> entries_;
  size_t folderEnd_ = 0;
  int error_ = 0;
};

}  // namespace quillane
