// The folding of text to Simplified Chinese that every tested path goes through.
#pragma once

#include <string>
#include <string_view>

namespace quillane {

// The text with every Traditional Chinese character replaced by its Simplified form; the
// length in UTF-16 units is unchanged. Without the character table, the text as it is.
std::u16string ToSimplifiedChinese(std::u16string_view text);

// Appends the Simplified form of `text` to `out`. Units fold one by one (pairs as pairs), so a
// path folds piece by piece as it folds whole when the pieces part at a separator.
void AppendSimplifiedChinese(std::u16string_view text, std::u16string& out);

}  // namespace quillane
