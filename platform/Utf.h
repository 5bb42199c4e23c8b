#pragma once

#include <string>
#include <string_view>

namespace quillane {

// Whether the three bytes UTF-8 would give a surrogate (ED A0-BF 80-BF) count as one
// character. On Windows they do: names are UTF-16 carried as WTF-8 (Wtf8.h), where those bytes
// are one unpaired surrogate, shown as one U+FFFD. Elsewhere they are three ill-formed bytes,
// as ICU and the W3C encoding standard count them.
bool EncodedSurrogateIsOneCharacter();

// UTF-8 to UTF-16; each ill-formed byte sequence becomes U+FFFD, so any byte string
// (a file name from the system, say) yields a text.
std::u16string Utf8ToUtf16(std::string_view bytes);

// Appends the UTF-16 form of `bytes` to `out`, with the same substitution.
void AppendUtf8AsUtf16(std::string_view bytes, std::u16string& out);

// The length of the well-formed UTF-8 sequence at the start of `bytes` with its code point;
// 0 when the first byte starts no such sequence or `bytes` is empty.
size_t DecodeUtf8(std::string_view bytes, char32_t& codePoint);

// True when all of `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace quillane
