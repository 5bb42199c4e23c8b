#include "FolderListing.h"

#include <windows.h>

#include "OpenFolderTable.h"
#include "SystemErrors.h"
#include "WideText.h"

namespace quillane {

void FolderListing::Read(const FolderHandle& folder) {
  names_.clear();
  entries_.clear();
  folderEnd_ = 0;
  error_ = 0;
  const std::wstring pattern = OpenFolderTable::Instance().At(folder.Descriptor()).path + L'*';
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A drive's root folder has no "." or "..", so an empty one has no entry at all.
    if (error != ERROR_FILE_NOT_FOUND) error_ = ErrnoOfSystemError(error);
    return;
  }
  do {
    const std::string name = Wtf8FromWide(found.cFileName);
    // Folder links and junctions carry the folder bit too: they are followed like links.
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entries_.push_back({names_.size(), name.size(), isFolder});
    names_.append(name.c_str(), name.size() + 1);
    if (isFolder) folderEnd_ = entries_.size();
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_FILES) error_ = ErrnoOfSystemError(error);
  FindClose(search);
}

std::string_view FolderListing::Name(size_t index) const {
  return std::string_view(names_).substr(entries_[index].offset, entries_[index].length);
}

}  // namespace quillane
