#pragma once

#include <string>
#include <string_view>

namespace quillane {

// The standard base64 form of `bytes` (RFC 4648, section 4), with padding.
std::string EncodeBase64(std::string_view bytes);

}  // namespace quillane
