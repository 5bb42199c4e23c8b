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

// The identity of the folder at `path` (links and junctions followed), or the errno value
// saying why there is none.
int ReadIdentity(const std::wstring& path, FolderIdentity& identity) {
  const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ErrnoOfSystemError(GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  const bool read = GetFileInformationByHandle(file, &info) != 0;
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!read) return ErrnoOfSystemError(error);
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return 0;
}

OpenedFolder OpenLongPath(std::wstring path) {
  OpenedFolder folder;
  if (path.empty()) {
    folder.error = ENOENT;
    return folder;
  }
  folder.error = ReadIdentity(path, folder.identity);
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

OpenedFolder OpenSubfolder(const FolderHandle& parent, const char* name) {
  return OpenLongPath(SubfolderPath(parent, name));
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
