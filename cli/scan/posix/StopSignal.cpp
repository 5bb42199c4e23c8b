#include "StopSignal.h"

#include <csignal>
#include <initializer_list>

namespace quillane {
namespace {

volatile std::sig_atomic_t firstSignal = 0;

void OnStopSignal(int signal) {
  if (firstSignal == 0) firstSignal = signal;
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool InterruptRequested() { return firstSignal != 0; }

int InterruptExitStatus() { return firstSignal == 0 ? 0 : 128 + firstSignal; }

}  // namespace quillane
