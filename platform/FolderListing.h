#pragma once

#include <dirent.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// Device and inode of a folder: what tells a link back into the walk from a new folder.
struct FolderIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FolderIdentity&) const = default;
};

struct FolderProbe {
  bool isFolder = false;
  std::optional<FolderIdentity> identity;  // absent when the attributes could not be read
};

// The folder test: true for an existing folder and for a link to one whose target can be
// reached; false for a missing path, a file, an invalid name and the empty text. Any other
// failure to read the attributes (access denied, say) counts as a folder, whose listing
// will then fail.
FolderProbe ProbeFolder(const std::string& path);

// Whether the folder can be opened for listing now.
bool CanListFolder(const std::string& path);

// The entries of one folder in the order the system gives them ("." and ".." included).
// The folder is read whole and closed at once, so a walk holds no open folder per level and
// cannot run out of file handles however deep it goes.
class FolderListing {
 public:
  explicit FolderListing(const std::string& folderPath);

  // Moves to the next entry; false at the end, or at once when the folder could not be
  // listed. A read error ends the listing where it happened.
  bool Next();

  std::string_view Name() const;
  // The folder bit: a folder, or a link whose target is a folder.
  bool IsFolder() const;

 private:
  struct Entry {
    size_t offset;  // into names_
    size_t length;
    unsigned char type;
  };

  std::string folder_;
  std::string names_;  // every name, one after the other
  std::vector<Entry> entries_;
  size_t current_ = 0;  // one past the current entry
};

}  // namespace quillane
