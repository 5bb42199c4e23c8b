#pragma once

#include <cstddef>
#include <string_view>

namespace quillane {

// The standard streams where they meet a person: a terminal on Linux, a console on Windows.

bool IsTerminal(int fd);

// The width of the terminal on `fd` in columns; 80 when it does not say.
size_t TerminalColumns(int fd);

// Writes UTF-8 text. A Windows console gets it as UTF-16 through WriteConsoleW, so every
// character shows whatever the console's code page; anywhere else the bytes go as they are.
// Returns how many bytes were written, or -1 with errno set (EPIPE when the reader is gone).
long long WriteText(int fd, std::string_view bytes);

}  // namespace quillane
