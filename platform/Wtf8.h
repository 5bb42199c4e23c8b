#pragma once

#include <string>
#include <string_view>

namespace quillane {

// WTF-8: UTF-8 that also carries unpaired surrogates, each as the three bytes UTF-8 would give
// its code point. Windows names are UTF-16 and need not be well-formed; as WTF-8 they go
// through the walk's byte strings and come back to UTF-16 unchanged, so every name can still be
// opened. Shown as text (AppendUtf8AsUtf16), an unpaired surrogate becomes U+FFFD.

// UTF-16 to WTF-8; no unit is lost.
std::string Wtf8FromUtf16(std::u16string_view text);

// WTF-8 to UTF-16, the inverse of Wtf8FromUtf16. Bytes that are not WTF-8 become U+FFFD each.
std::u16string Utf16FromWtf8(std::string_view bytes);

}  // namespace quillane
