#pragma once

#include <string>
#include <string_view>

namespace quillane {

// Appends `bytes` to `out` in a form safe to show on a terminal: control characters (C0, DEL
// and C1) as \n \t \r \e or \xNN, a byte that is not part of well-formed UTF-8 as \xNN, the
// characters that reorder or hide text (Unicode's default-ignorable ones, among them the
// bidirectional controls and the zero-width and other invisible format characters, and U+2028,
// U+2029 and U+FFF9 to U+FFFB) as \u{XXXX}, and the backslash as \\ so that the escapes cannot
// be mistaken for a name's own text.
void AppendEscapedForTerminal(std::string_view bytes, std::string& out);

}  // namespace quillane
