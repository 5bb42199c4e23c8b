#pragma once

#include <string>
#include <string_view>

namespace quillane {

// The text with every Traditional Chinese character replaced by its Simplified form; the
// length in UTF-16 units is unchanged. Without the character table, the text as it is.
std::u16string ToSimplifiedChinese(std::u16string_view text);

}  // namespace quillane
