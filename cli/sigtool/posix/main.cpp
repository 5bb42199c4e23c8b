#include <csignal>

#include "Sigtool.h"

int main(int argc, char** argv) {
  // A reader that goes away shows as a failed write, which the tool reports or forgives.
  std::signal(SIGPIPE, SIG_IGN);
  return quillane::RunSigtool(argc, argv);
}
