#pragma once

#include <string>
#include <string_view>

namespace quillane {

// The system's clipboard, as text.
void SetClipboardText(std::u16string_view text);
std::u16string ClipboardText();

}  // namespace quillane
