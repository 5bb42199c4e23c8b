/*
 * Spawns the program with its output on a pipe, collects that until the pipe ends, then reaps the
 * child. A failed pipe or spawn gives an empty string.
 */
#include "ProgramOutput.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

std::string ProgramOutput(const std::vector<std::string>& command) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> arguments;
  for (const std::string& argument : command)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t child = 0;
  const int started =
      posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go first, or the loop below would never see the end of
  // the pipe.
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; started == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  // Waiting before reading could hang: a child with more output than the pipe holds blocks until
  // someone reads.
  if (started == 0) waitpid(child, nullptr, 0);
  return output;
}
