#include "Diagnostics.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Terminal.h"
#include "TerminalEscape.h"

namespace quillane {
namespace {

// On a terminal the message is escaped as the hits are: the names in it (a folder, a keyword
// file) could hold characters that move the cursor, recolour or reorder the text.
void PrintLine(std::string_view kind, std::string_view message) {
  std::string line = "quillane-scan: ";
  line += kind;
  if (IsTerminal(fileno(stderr)))
    AppendEscapedForTerminal(message, line);
  else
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
  PrintWarning(std::string(folder) + ": cannot list this folder: " + std::strerror(error));
}

}  // namespace quillane
