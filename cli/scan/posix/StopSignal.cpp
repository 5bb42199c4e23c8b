#include "StopSignal.h"

#include <pthread.h>
#include <sys/time.h>

#include <cerrno>
#include <csignal>

namespace quillane {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Wakes the writing thread after a stop; no signal of the user's.
constexpr int kWakeSignal = SIGALRM;
constexpr suseconds_t kWakeInterval = 200'000;  // microseconds

volatile std::sig_atomic_t firstSignal = 0;

void OnStopSignal(int signal) {
  if (firstSignal != 0) return;
  firstSignal = signal;
  // A timer rather than this signal alone: the writing thread may be just about to block.
  const int saved = errno;
  itimerval wake{};
  wake.it_interval.tv_usec = kWakeInterval;
  wake.it_value.tv_usec = kWakeInterval;
  setitimer(ITIMER_REAL, &wake, nullptr);
  errno = saved;
}

void OnWakeSignal(int) {}

sigset_t HeldSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kStopSignals) sigaddset(&set, signal);
  sigaddset(&set, kWakeSignal);
  return set;
}

}  // namespace

void InstallStopSignals() {
  // No SA_RESTART: a signal ends a blocked write with EINTR instead of going back to it.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnStopSignal;
  for (const int signal : kStopSignals) sigaction(signal, &action, nullptr);
  action.sa_handler = OnWakeSignal;
  sigaction(kWakeSignal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool InterruptRequested() { return firstSignal != 0; }

int InterruptExitStatus() { return firstSignal == 0 ? 0 : 128 + firstSignal; }

StopSignalsHeldFromNewThreads::StopSignalsHeldFromNewThreads() {
  const sigset_t held = HeldSignals();
  pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

StopSignalsHeldFromNewThreads::~StopSignalsHeldFromNewThreads() {
  const sigset_t held = HeldSignals();
  pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

}  // namespace quillane
