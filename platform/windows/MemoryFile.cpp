#include "MemoryFile.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <utility>

#include "SystemErrors.h"

namespace quillane {
namespace {

// Windows has no file without a name. The nearest is a file in the user's own temporary
// folder (which only that user may list), under a random name, that
//   - no one else may open while it exists (no sharing at all),
//   - is gone, name and bytes, when its last handle closes, however the program ends (delete
//     on close: the system does it, also for a program that was killed), and
//   - is marked temporary, so that the system keeps its bytes in memory while there is room
//     rather than writing them to the disk.
// A section (CreateFileMapping on the paging file) has no name either, but it is no file: the
// CRT descriptor, ReadFile and the decoders' streams all want a file handle.
int CreateHiddenFile() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) {
    errno = length == 0 ? ErrnoOfSystemError(GetLastError()) : ENAMETOOLONG;
    return -1;
  }
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    wchar_t name[40];
    std::swprintf(name, std::size(name), L"quillane-%08x%08x.tmp", random(), random());
    const std::wstring path = std::wstring(folder) + name;
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS) continue;
      errno = ErrnoOfSystemError(error);
      return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd < 0) CloseHandle(file);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

MemoryFileWriter::MemoryFileWriter() : fd_(CreateHiddenFile()) {
  if (fd_ < 0) error_ = errno;
}

MemoryFileWriter::~MemoryFileWriter() {
  if (fd_ >= 0) _close(fd_);
}

bool MemoryFileWriter::Append(std::span<const uint8_t> bytes) {
  if (error_ != 0) return false;
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(bytes.size() < INT_MAX ? bytes.size() : INT_MAX);
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr)) {
      error_ = ErrnoOfSystemError(GetLastError());
      return false;
    }
    bytes = bytes.subspan(written);
  }
  return true;
}

ReadableFile MemoryFileWriter::Finish() {
  // What is handed on is a handle that may only read: the worker it goes to gets the same
  // rights, so it cannot change what this side reads after it. The handle that wrote is closed;
  // the file lives on with the reading one (and the worker's copies of it).
  const HANDLE writing = fd_ >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(fd_)) : nullptr;
  HANDLE reading = nullptr;
  LARGE_INTEGER start{};
  if (error_ == 0 && !SetFilePointerEx(writing, start, nullptr, FILE_BEGIN))
    error_ = ErrnoOfSystemError(GetLastError());
  if (error_ == 0 && !DuplicateHandle(GetCurrentProcess(), writing, GetCurrentProcess(), &reading,
                                      FILE_GENERIC_READ, FALSE, 0))
    error_ = ErrnoOfSystemError(GetLastError());
  int fd = -1;
  if (error_ == 0) {
    fd = _open_osfhandle(reinterpret_cast<intptr_t>(reading), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
      error_ = errno;
      CloseHandle(reading);
    }
  }
  if (fd_ >= 0) _close(std::exchange(fd_, -1));
  if (error_ != 0) {
    errno = error_;
    return ReadableFile::Adopt(-1);
  }
  return ReadableFile::Adopt(fd);
}

}  // namespace quillane
