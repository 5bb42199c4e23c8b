#include "ToolOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "SigtoolError.h"

namespace quillane {

void ReportError(std::string_view message) {
  std::fprintf(stderr, "quillane-sigtool: %.*s\n", static_cast<int>(message.size()),
               message.data());
}

void ReportUsageError(std::string_view message) {
  ReportError(message);
  std::fputs("Try 'quillane-sigtool --help' for more information.\n", stderr);
}

void ReportWarning(std::string_view message) { ReportError("warning: " + std::string(message)); }

void FlushStandardOutput() {
  // An earlier failed write leaves the error flag set and may leave nothing to flush.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
  const int error = errno;
  if (error == EPIPE) {
    std::clearerr(stdout);  // dealt with: a later flush must not take it for a new failure
    return;
  }
  throw SigtoolError(std::string("cannot write the output: ") + std::strerror(error));
}

}  // namespace quillane
