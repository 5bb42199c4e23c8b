#include "StopSignal.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace quillane {
namespace {

// The signal number a shell would name for each console event, for the exit status: Ctrl-C
// ends with 130 as on Linux.
constexpr int kSigBreak = 21;
constexpr DWORD kWakeIntervalMs = 200;

std::atomic<int> firstSignal{0};
HANDLE writingThread = nullptr;

// The console's events come on a thread of their own: a write that blocks the writing thread
// is cancelled from here, and fails with EINTR (SystemErrors.cpp).
VOID CALLBACK WakeWritingThread(PVOID, BOOLEAN) { CancelSynchronousIo(writingThread); }

BOOL WINAPI OnConsoleEvent(DWORD event) {
  int signal = SIGTERM;  // the console closes, the user logs off, the system shuts down
  if (event == CTRL_C_EVENT) signal = SIGINT;
  if (event == CTRL_BREAK_EVENT) signal = kSigBreak;
  int none = 0;
  if (firstSignal.compare_exchange_strong(none, signal)) {
    HANDLE timer = nullptr;
    CreateTimerQueueTimer(&timer, nullptr, WakeWritingThread, nullptr, kWakeIntervalMs,
                          kWakeIntervalMs, WT_EXECUTEDEFAULT);
  }
  return TRUE;  // handled: the walk stops at its next step and the summary is written
}

}  // namespace

void InstallStopSignals() {
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &writingThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool InterruptRequested() { return firstSignal.load() != 0; }

int InterruptExitStatus() {
  const int signal = firstSignal.load();
  return signal == 0 ? 0 : 128 + signal;
}

// Console events do not come to any thread of the program's own.
StopSignalsHeldFromNewThreads::StopSignalsHeldFromNewThreads() = default;
StopSignalsHeldFromNewThreads::~StopSignalsHeldFromNewThreads() = default;

}  // namespace quillane
