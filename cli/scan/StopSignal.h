#pragma once

namespace quillane {

// Ctrl-C (SIGINT), SIGTERM and SIGHUP ask the scan to stop: each only sets a flag that the walk
// reads at its next folder or examined file, so the lines already written stay whole and the
// summary is still written. Every signal after the first is the same request. SIGPIPE is
// ignored, so a reader that goes away shows as a failed write.
//
// A write to a reader that stalls must not hold a stopped program: from the first stop on, the
// thread that installed the handlers is woken several times a second, so that a blocked write
// fails with EINTR and its writer can give up (OutputStream does after a second).
void InstallStopSignals();

bool InterruptRequested();

// The exit status a shell would give for the first stop signal (128 + its number); 0 when
// none came.
int InterruptExitStatus();

// While one lives, threads started by this thread do not take the stop signals, so that they
// reach the thread that writes the output, which a blocked write may hold.
class StopSignalsHeldFromNewThreads {
 public:
  StopSignalsHeldFromNewThreads();
  ~StopSignalsHeldFromNewThreads();
  StopSignalsHeldFromNewThreads(const StopSignalsHeldFromNewThreads&) = delete;
  StopSignalsHeldFromNewThreads& operator=(const StopSignalsHeldFromNewThreads&) = delete;
};

}  // namespace quillane
