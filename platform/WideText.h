#pragma once

#include <string>
#include <string_view>

#include "Wtf8.h"

namespace quillane {

// The program's byte strings (WTF-8, see Wtf8.h) as the wide text of the Win32 calls, and back.
inline std::wstring WideFromWtf8(std::string_view bytes) {
  const std::u16string text = Utf16FromWtf8(bytes);
  return std::wstring(text.begin(), text.end());
}

inline std::string Wtf8FromWide(std::wstring_view text) {
  return Wtf8FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

}  // namespace quillane
