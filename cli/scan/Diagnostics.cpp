#include "Diagnostics.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Terminal.h"
#include "TerminalEscape.h"

namespace quillane {
namespace {

void PrintLine(std::string_view kind, std::string_view message) {
  std::string line = "quillane-scan: ";
  line += kind;
  line += message;
  line += '\n';
  std::fflush(stderr);
  WriteAllText(fileno(stderr), line);  // a message that cannot be written has nowhere else to go
}

}  // namespace

void PrintError(std::string_view message) { PrintLine("", message); }

void PrintUsageError(std::string_view message) {
  PrintError(message);
  WriteAllText(fileno(stderr), "Try 'quillane-scan --help' for more information.\n");
}

void PrintWarning(std::string_view message) { PrintLine("warning: ", message); }

void WarnFolderNotListed(std::string_view folder, int error) {
  std::string message;
  if (IsTerminal(fileno(stderr)))
    AppendEscapedForTerminal(folder, message);
  else
    message.assign(folder);
  message += ": cannot list this folder: ";
  message += std::strerror(error);
  PrintWarning(message);
}

}  // namespace quillane
