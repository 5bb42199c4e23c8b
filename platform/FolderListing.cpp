#include "FolderListing.h"

#include <fcntl.h>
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
  return {true, std::nullopt};
}

FolderListing::FolderListing(const std::string& folderPath) : dir_(opendir(folderPath.c_str())) {}

FolderListing::~FolderListing() {
  if (dir_ != nullptr) closedir(dir_);
}

bool FolderListing::Next() {
  if (dir_ == nullptr) return false;
  errno = 0;
  const dirent* entry = readdir(dir_);
  if (entry == nullptr) return false;
  name_ = entry->d_name;
  type_ = entry->d_type;
  return true;
}

bool FolderListing::IsFolder() const {
  if (type_ == DT_DIR) return true;
  if (type_ != DT_LNK && type_ != DT_UNKNOWN) return false;
  // A link carries the folder bit when its target is a folder.
  struct stat st {};
  const std::string name(name_);
  return fstatat(dirfd(dir_), name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace quillane
