#pragma once

#include <string>
#include <string_view>

namespace quillane {

// UTF-8 to UTF-16; each ill-formed byte sequence becomes U+FFFD, so any byte string
// (a file name from the system, say) yields a text.
std::u16string Utf8ToUtf16(std::string_view bytes);

// Appends the UTF-16 form of `bytes` to `out`, with the same substitution.
void AppendUtf8AsUtf16(std::string_view bytes, std::u16string& out);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace quillane
