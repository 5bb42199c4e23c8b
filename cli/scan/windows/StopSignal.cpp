#include "StopSignal.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace quillane {
namespace {

// The signal number a shell would name for each console event, for the exit status: Ctrl-C
// ends with 130 as on Linux.
constexpr int kSigBreak = 21;

std::atomic<int> firstSignal{0};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  int signal = SIGTERM;  // the console closes, the user logs off, the system shuts down
  if (event == CTRL_C_EVENT) signal = SIGINT;
  if (event == CTRL_BREAK_EVENT) signal = kSigBreak;
  int none = 0;
  firstSignal.compare_exchange_strong(none, signal);
  return TRUE;  // handled: the walk stops at its next step and the summary is written
}

}  // namespace

void InstallStopSignals() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

bool InterruptRequested() { return firstSignal.load() != 0; }

int InterruptExitStatus() {
  const int signal = firstSignal.load();
  return signal == 0 ? 0 : 128 + signal;
}

}  // namespace quillane
