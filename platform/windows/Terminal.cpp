/*
 * Tells consoles from files and pipes, measures the console window, and writes UTF-8 text to
 * either. Consoles get UTF-16 through WriteConsoleW, while other handles get the bytes unchanged.
 */
#include "Terminal.h"

#include <windows.h>
#include <io.h>

#include <cerrno>
#include <climits>

#include "SystemErrors.h"
#include "Utf.h"

namespace quillane {
namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode fails for files and pipes, which is what tells them apart.
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

bool IsTerminal(int fd) { return IsConsole(HandleOf(fd)); }

size_t TerminalColumns(int fd) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(HandleOf(fd), &info)) return 80;
  // Both edges are inclusive: Left 0 and Right 119 make 120 columns.
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? static_cast<size_t>(columns) : 80;
}

long long WriteText(int fd, std::string_view bytes) {
  const HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  if (IsConsole(handle)) {
    const std::u16string text = Utf8ToUtf16(bytes);
    for (size_t done = 0; done < text.size();) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 16 * 1024));
      // Zero units written counts as failure, or the loop would never end.
      if (!WriteConsoleW(handle, text.data() + done, chunk, &written, nullptr) || written == 0) {
        errno = ErrnoOfSystemError(GetLastError());
        return -1;
      }
      done += written;
    }
    // Callers count UTF-8 bytes, not the UTF-16 units in done: "é" is two bytes but one unit.
    return static_cast<long long>(bytes.size());
  }
  DWORD written = 0;
  const DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size(), INT_MAX));
  if (!WriteFile(handle, bytes.data(), size, &written, nullptr)) {
    errno = ErrnoOfSystemError(GetLastError());
    return -1;
  }
  // May be less than was passed in.
  return written;
}

}  // namespace quillane
