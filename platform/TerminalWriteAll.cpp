/*
 * Calls WriteText on whatever is left until nothing remains, starting again when a signal
 * interrupts it.
 */
#include <cerrno>

#include "Terminal.h"

namespace quillane {

bool WriteAllText(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long long written = WriteText(fd, bytes);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace quillane
