#pragma once

#include <string>
#include <string_view>

namespace quillane {

// Writes "quillane-scan: <message>" as one line on stderr, the message escaped when stderr is a
// terminal (TerminalEscape.h).
void PrintError(std::string_view message);

// A bad command line: the error, then a line that points to --help.
void PrintUsageError(std::string_view message);

// The same with "warning: " before the message.
void PrintWarning(std::string_view message);

// Warns that a folder could not be listed: its path and the system's reason.
void WarnFolderNotListed(std::string_view folder, int error);

}  // namespace quillane
