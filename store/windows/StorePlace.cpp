/*
 * Finds the default path under the user's local data folder and makes the folders and empty file a
 * store needs. Paths come in as bytes and are widened for the system's calls. MakeStorePlace
 * leaves an existing path alone; otherwise MakeFolders works from the nearest existing folder down
 * before the file is created.
 */
#include "StorePlace.h"

#include <windows.h>

#include "WideText.h"

namespace quillane {
namespace {

// Makes `folder` and the folders above it that are missing; a user's own folders under
// %LOCALAPPDATA% are readable by that user alone already.
bool MakeFolders(const std::wstring& folder, std::string& problem) {
  if (folder.empty()) return true;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
    problem = "a file stands where its folder belongs";
    return false;
  }
  const size_t slash = folder.find_last_of(L"\\/");
  // The colon test ends the climb at a drive: in C:\Data the last separator is at 2 and folder[1]
  // is ':', so C: itself is not asked for.
  if (slash != std::wstring::npos && slash > 0 && folder[slash - 1] != L':' &&
      !MakeFolders(folder.substr(0, slash), problem))
    return false;
  if (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
    return true;
  problem = "cannot make its folder";
  return false;
}

}  // namespace

std::string DefaultResultsStorePath() {
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (length == 0) return {};
  std::wstring folder(length, L'\0');
  // The first call's length counts the closing null and this one's does not, so the resize drops
  // it.
  folder.resize(GetEnvironmentVariableW(L"LOCALAPPDATA", folder.data(), length));
  if (folder.empty()) return {};
  return Wtf8FromWide(folder + L"\\Quillane\\results.sqlite");
}

bool MakeStorePlace(const std::string& path, std::string& problem) {
  const std::wstring wide = WideFromWtf8(path);
  if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  const size_t slash = wide.find_last_of(L"\\/");
  if (slash != std::wstring::npos && !MakeFolders(wide.substr(0, slash), problem)) return false;
  // CREATE_NEW never empties a file that another program made since the check above.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
    problem = "cannot be made";
    return false;
  }
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return true;
}

}  // namespace quillane
