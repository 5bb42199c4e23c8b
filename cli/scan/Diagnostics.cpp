#include "Diagnostics.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "TerminalEscape.h"

namespace quillane {
namespace {

void PrintLine(std::string_view kind, std::string_view message) {
  std::fprintf(stderr, "quillane-scan: %.*s%.*s\n", static_cast<int>(kind.size()), kind.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace

void PrintError(std::string_view message) { PrintLine("", message); }

void PrintWarning(std::string_view message) { PrintLine("warning: ", message); }

void WarnFolderNotListed(std::string_view folder, int error) {
  std::string message;
  if (::isatty(STDERR_FILENO) == 1)
    AppendEscapedForTerminal(folder, message);
  else
    message.assign(folder);
  message += ": cannot list this folder: ";
  message += std::strerror(error);
  PrintWarning(message);
}

}  // namespace quillane
