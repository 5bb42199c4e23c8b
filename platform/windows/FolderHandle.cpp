#include "FolderHandle.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "OpenFolderTable.h"
#include "SystemErrors.h"
#include "WideText.h"

namespace quillane {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

// The "\\?\" form of `path`, made absolute and ending in a separator: in that form no length
// limit applies and names are taken as they are. Empty when the path cannot be made absolute.
std::wstring LongFolderPath(std::wstring path) {
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  if (!path.starts_with(kLongPrefix)) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return {};
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return {};
    full.resize(length);
    path = full.starts_with(L"\\\\") ? std::wstring(kLongUncPrefix) + full.substr(2)
                                     : std::wstring(kLongPrefix) + full;
  }
  if (!path.ends_with(L'\\')) path.push_back(L'\\');
  return path;
}

// Whether the open `file` is a symbolic link or a junction (other reparse points, such as
// files kept in the cloud, are folders of their own).
bool IsLink(HANDLE file) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag)) return false;
  return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

// The identity of the folder at `path` (links and junctions followed unless `followLink` is
// false: then a link fails with ELOOP), or the errno value saying why there is none.
int ReadIdentity(const std::wstring& path, FolderIdentity& identity, bool followLink = true) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ErrnoOfSystemError(GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  const bool read = GetFileInformationByHandle(file, &info) != 0;
  const DWORD error = GetLastError();
  const bool link = !followLink && IsLink(file);
  CloseHandle(file);
  if (!read) return ErrnoOfSystemError(error);
  if (link) return ELOOP;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return 0;
}

OpenedFolder OpenLongPath(std::wstring path, bool followLink = true) {
  OpenedFolder folder;
  if (path.empty()) {
    folder.error = ENOENT;
    return folder;
  }
  folder.error = ReadIdentity(path, folder.identity, followLink);
  if (folder.error == 0)
    folder.handle =
        FolderHandle(OpenFolderTable::Instance().Add({std::move(path), folder.identity}));
  return folder;
}

std::wstring SubfolderPath(const FolderHandle& parent, const char* name) {
  return OpenFolderTable::Instance().At(parent.Descriptor()).path + WideFromWtf8(name) + L'\\';
}

}  // namespace

void FolderHandle::Close() {
  if (fd_ >= 0) OpenFolderTable::Instance().Remove(fd_);
  fd_ = -1;
}

OpenedFolder OpenFolder(const std::string& path) {
  return OpenLongPath(path.empty() ? std::wstring() : LongFolderPath(WideFromWtf8(path)));
}

OpenedFolder OpenSubfolder(const FolderHandle& parent, const char* name, bool followLink) {
  return OpenLongPath(SubfolderPath(parent, name), followLink);
}

std::optional<FolderIdentity> IdentityOf(const FolderHandle& parent, const char* name) {
  FolderIdentity identity;
  if (ReadIdentity(SubfolderPath(parent, name), identity) != 0) return std::nullopt;
  return identity;
}

// Windows has no pseudo-file systems of that kind.
bool HoldsNoUserFiles(const FolderHandle&) { return false; }

// An open folder holds no system handle here, only its path: the budget only bounds memory.
size_t FolderHandleBudget(size_t) { return 256; }

size_t ConcurrentWalksAllowed() { return SIZE_MAX; }

}  // namespace quillane
