#pragma once

#include <string>
#include <vector>

#include "TempTree.h"

namespace quillane::testing {

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// How the shell starts the tool: commands run first (limits, signal dispositions), and where
// its stdout goes instead of a file the test reads ("" keeps the file).
struct ShellSetting {
  std::string before;
  std::string stdoutRedirection;
};

// Runs quillane-sigtool with `arguments`; an argument that starts with "@" names a path in
// `tree`. A run that hangs is ended after a minute, so it fails instead of stopping the suite.
ToolRun RunTool(const TempTree& tree, std::vector<std::string> arguments,
                const ShellSetting& shell = {});

std::string ReadFile(const std::string& path);

// `argument` in single quotes for the shell.
std::string ShellQuoted(const std::string& argument);

}  // namespace quillane::testing
