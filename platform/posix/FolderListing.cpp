#include "FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "LinkChain.h"

namespace quillane {
namespace {

constexpr size_t kReadSize = 32 * 1024;

bool HasFolderBit(const FolderHandle& folder, const char* name, unsigned char type) {
  if (type == DT_DIR) return true;
  if (type != DT_LNK && type != DT_UNKNOWN) return false;
  struct stat st {};
  if (fstatat(folder.Descriptor(), name, &st, 0) == 0) return S_ISDIR(st.st_mode);
  // Links to a folder, more in a row than the system follows: the walk cannot enter it, but
  // must hear of it as a folder it could not list.
  return errno == ELOOP && LinkChainEndsAtFolder(folder.Descriptor(), name);
}

}  // namespace

void FolderListing::Read(const FolderHandle& folder) {
  names_.clear();
  entries_.clear();
  folderEnd_ = 0;
  error_ = 0;
  alignas(dirent64) char buffer[kReadSize];
  for (;;) {
    const ssize_t got = getdents64(folder.Descriptor(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const size_t length = std::strlen(entry->d_name);
      entries_.push_back({names_.size(), length, false});
      names_.append(entry->d_name, length + 1);
      entries_.back().isFolder = HasFolderBit(folder, entry->d_name, entry->d_type);
      if (entries_.back().isFolder) folderEnd_ = entries_.size();
    }
  }
}

std::string_view FolderListing::Name(size_t index) const {
  return std::string_view(names_).substr(entries_[index].offset, entries_[index].length);
}

}  // namespace quillane
