/*
 * Reports whether a path can be opened and leads to a regular file, as an errno value and a flag.
 * Asking for attributes only, with backup semantics, lets folders be opened too, so they are
 * reported as not regular instead of as an error.
 */
#include "FileProbe.h"

#include <windows.h>

#include "SystemErrors.h"
#include "WideText.h"

namespace quillane {

FileProbe ProbeFile(const std::string& path) {
  if (path.empty()) return {ENOENT, false};
  // Opened rather than asked by name, so that links and junctions are followed.
  const HANDLE file = CreateFileW(WideFromWtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {ErrnoOfSystemError(GetLastError()), false};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool read = GetFileInformationByHandle(file, &info) != 0;
  // Taken before CloseHandle, which may change the thread's last error.
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!read) return {ErrnoOfSystemError(error), false};
  const DWORD notRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
  return {0, (info.dwFileAttributes & notRegular) == 0};
}

}  // namespace quillane
