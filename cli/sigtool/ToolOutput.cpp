#include "ToolOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "SigtoolError.h"
#include "Terminal.h"

namespace quillane {

namespace {

// Through the console writer, as WriteOutput; a message that cannot be written has nowhere
// else to go.
void WriteErrorLine(std::string_view line) {
  std::fflush(stderr);
  WriteAllText(fileno(stderr), std::string(line) + "\n");
}

[[noreturn]] void ThrowOutputError(int error) {
  throw SigtoolError(std::string("cannot write the output: ") + std::strerror(error));
}

}  // namespace

void ReportError(std::string_view message) {
  WriteErrorLine("quillane-sigtool: " + std::string(message));
}

void ReportUsageError(std::string_view message) {
  ReportError(message);
  WriteErrorLine("Try 'quillane-sigtool --help' for more information.");
}

void ReportWarning(std::string_view message) { ReportError("warning: " + std::string(message)); }

void ReportNote(std::string_view line) { WriteErrorLine(line); }

void WriteOutput(std::string_view text) {
  if (!IsTerminal(fileno(stdout))) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return;
  }
  std::fflush(stdout);
  if (!WriteAllText(fileno(stdout), text) && errno != EPIPE) ThrowOutputError(errno);
}

void FlushStandardOutput() {
  // An earlier failed write leaves the error flag set and may leave nothing to flush.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
  const int error = errno;
  if (error == EPIPE) {
    std::clearerr(stdout);  // dealt with: a later flush must not take it for a new failure
    return;
  }
  ThrowOutputError(error);
}

}  // namespace quillane
