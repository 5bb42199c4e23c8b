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
// Returns how many bytes were written, or -1 with errno set (EPIPE when the reader is gone,
// EINTR when a signal came before anything was written: the caller decides whether a write
// that blocks is still worth waiting for).
long long WriteText(int fd, std::string_view bytes);

// Writes all of `bytes` with WriteText, through partial writes and signals. False with errno
// set when a write fails.
bool WriteAllText(int fd, std::string_view bytes);

}  // namespace quillane
