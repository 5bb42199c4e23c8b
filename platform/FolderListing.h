#pragma once

#include <dirent.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// An open listing of one folder, entries in the order the system gives them ("." and ".."
// included). Closed when it goes out of scope.
class FolderListing {
 public:
  explicit FolderListing(const std::string& folderPath);
  ~FolderListing();
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;

  // Moves to the next entry; false at the end, on any error, or when the folder could not
  // be opened.
  bool Next();

  std::string_view Name() const { return name_; }
  // The folder bit: a folder, or a link whose target is a folder.
  bool IsFolder() const;

 private:
  DIR* dir_ = nullptr;
  std::string_view name_;
  unsigned char type_ = DT_UNKNOWN;
};

}  // namespace quillane
