#pragma once

#include <string_view>

namespace quillane {

// The length of the well-formed UTF-8 sequence at the start of `bytes` (RFC 3629: no
// overlong forms, no surrogates, nothing above U+10FFFF) with its code point; 0 when the
// first byte starts no such sequence or `bytes` is empty.
size_t DecodeUtf8(std::string_view bytes, char32_t& codePoint);

// True when all of `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace quillane
