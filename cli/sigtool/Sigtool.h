#pragma once

namespace quillane {

// The whole tool: parses the command line, runs the command, and returns the exit status.
int RunSigtool(int argc, char** argv);

}  // namespace quillane
