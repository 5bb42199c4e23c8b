/*
 * Runs the command-line tool through the shell and hands back its exit code and both output
 * streams. RunTool builds one command line from quoted pieces, sends the streams to files in the
 * test's tree, and reads them once the shell has returned.
 */
#include "SigtoolRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "FixturePaths.h"

namespace quillane::testing {

std::string ShellQuoted(const std::string& argument) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and reopens
  // it: it's becomes 'it'\''s'.
  for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ToolRun RunTool(const TempTree& tree, std::vector<std::string> arguments,
                const ShellSetting& shell) {
  const std::string outFile = tree.Path("stdout");
  const std::string errFile = tree.Path("stderr");
  std::string command = shell.before + " timeout 60 " + ShellQuoted(kSigtoolPath);
  for (std::string& argument : arguments) {
    if (argument.starts_with("@")) argument = tree.root() + argument.substr(1);
    command += " " + ShellQuoted(argument);
  }
  command += " " + (shell.stdoutRedirection.empty() ? ">" + ShellQuoted(outFile)
                                                    : shell.stdoutRedirection);
  command += " 2>" + ShellQuoted(errFile);
  // With stdout redirected elsewhere, an earlier run's file would otherwise be read as this run's
  // output.
  std::remove(outFile.c_str());
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(outFile), ReadFile(errFile)};
}

}  // namespace quillane::testing
