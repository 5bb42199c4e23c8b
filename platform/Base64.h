#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// The standard base64 form of `bytes` (RFC 4648, section 4), with padding.
std::string EncodeBase64(std::string_view bytes);
// The bytes of a standard base64 text, padded or not; none for any other character or a
// length no encoding has.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace quillane
