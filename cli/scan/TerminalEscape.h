#pragma once

#include <string>
#include <string_view>

namespace quillane {

// Appends `bytes` to `out` in a form safe to show on a terminal: control characters (C0, DEL
// and C1) as \n \t \r \e or \xNN, a byte that is not part of well-formed UTF-8 as \xNN, the
// characters that reorder or hide text (bidirectional controls, zero-width and other invisible
// format characters, U+2028 and U+2029) as \u{XXXX}, and the backslash as \\ so that the
// escapes cannot be mistaken for a name's own text.
void AppendEscapedForTerminal(std::string_view bytes, std::string& out);

}  // namespace quillane
