#pragma once

namespace quillane {

// The whole program: parses the command line, scans, and returns the exit code.
int Run(int argc, char** argv);

}  // namespace quillane
