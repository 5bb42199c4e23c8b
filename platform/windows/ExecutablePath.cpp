/*
 * Asks Windows for the running program's path, doubling the buffer until the path fits, and
 * returns the part before the last separator; the result is empty when the call fails or no
 * separator is found.
 */
#include "ExecutablePath.h"

#include <windows.h>

#include "WideText.h"

namespace quillane {

std::string ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: the path is longer than the buffer
  }
  const size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  return Wtf8FromWide(std::wstring_view(path).substr(0, separator));
}

}  // namespace quillane
