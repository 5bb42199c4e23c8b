/*
 * Tells whether a path is a folder, whether it can be listed and what it holds. FolderListing
 * copies all names into one string before it closes the directory, and Next then steps through
 * them. Next must have returned true before Name or IsFolder is called. A folder that cannot be
 * opened gives an empty listing.
 */
#include "FolderListing.h"

#include <sys/stat.h>

#include <cerrno>

#include "PathErrors.h"

namespace quillane {

FolderProbe ProbeFolder(const std::string& path) {
  if (path.empty()) return {};
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) return {};
    return {true, FolderIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}};
  }
  if (ErrorMeansAbsent(errno)) return {};
  // The look-up failed for a reason other than absence, so the answer stays true, only without an
  // identity.
  return {true, std::nullopt};
}

bool CanListFolder(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return false;
  closedir(dir);
  return true;
}

FolderListing::FolderListing(const std::string& folderPath) : folder_(folderPath) {
  DIR* dir = opendir(folderPath.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name(entry->d_name);
    // Offsets stay right when the growing string moves its buffer; pointers into it would not.
    entries_.push_back({names_.size(), name.size(), entry->d_type});
    names_.append(name);
  }
  closedir(dir);
  if (!folder_.empty() && folder_.back() != '/') folder_.push_back('/');
}

bool FolderListing::Next() {
  if (current_ >= entries_.size()) return false;
  ++current_;
  return true;
}

std::string_view FolderListing::Name() const {
  const Entry& entry = entries_[current_ - 1];
  return std::string_view(names_).substr(entry.offset, entry.length);
}

bool FolderListing::IsFolder() const {
  const unsigned char type = entries_[current_ - 1].type;
  if (type == DT_DIR) return true;
  if (type != DT_LNK && type != DT_UNKNOWN) return false;
  // A link carries the folder bit when its target is a folder.
  struct stat st {};
  const std::string path = folder_ + std::string(Name());
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace quillane
