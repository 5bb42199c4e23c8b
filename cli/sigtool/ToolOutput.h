#pragma once

#include <string_view>

namespace quillane {

// What the tool writes for a person: messages on stderr and the end of its output.

// "quillane-sigtool: <message>" as one line on stderr.
void ReportError(std::string_view message);

// A bad command line: the error, then a line that points to --help.
void ReportUsageError(std::string_view message);

// The same with "warning: " before the message.
void ReportWarning(std::string_view message);

// A line of information on stderr, as it stands (the count of a listed file, say).
void ReportNote(std::string_view line);

// Writes `text` to stdout: on a console through the console writer, so that a Windows console
// shows the Chinese whatever its code page, elsewhere buffered. Throws SigtoolError when a
// write to a console fails, as FlushStandardOutput does.
void WriteOutput(std::string_view text);

// Writes out what is buffered for stdout. Throws SigtoolError when that or an earlier write
// failed, unless the reader went away (a pipe into head): that is no error of the tool's.
void FlushStandardOutput();

}  // namespace quillane
