/*
 * Answers whether a descriptor is a terminal and how wide, with 80 columns when no width is known,
 * and writes to it.
 */
#include "Terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace quillane {

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

size_t TerminalColumns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

long long WriteText(int fd, std::string_view bytes) {
  return ::write(fd, bytes.data(), bytes.size());
}

}  // namespace quillane
