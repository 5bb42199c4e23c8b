/*
 * Moves UTF-16 text to and from the system clipboard; where the clipboard is opened it is also
 * closed before the call returns, and a failed opening leaves it as it was.
 */
#include "Clipboard.h"

#include <windows.h>

#include <cstring>

#include "ApplicationWindow.h"
#include "NativeControl.h"

namespace quillane {

// The application's window owns what the program puts there: without an owner the system
// takes nothing.
void SetClipboardText(std::u16string_view text) {
  if (!OpenClipboard(ApplicationWindow())) return;
  EmptyClipboard();
  // One character more than the text for the final zero: three characters take 8 bytes.
  const size_t bytes = (text.size() + 1) * sizeof(char16_t);
  if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    auto* copy = static_cast<char16_t*>(GlobalLock(memory));
    std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    copy[text.size()] = u'\0';
    GlobalUnlock(memory);
    // On success the system owns the memory, so it is freed here only when the call fails.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

std::u16string ClipboardText() {
  std::u16string text;
  if (!OpenClipboard(ApplicationWindow())) return text;
  if (const HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* held = static_cast<const char16_t*>(GlobalLock(memory))) {
      text = held;
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace quillane
