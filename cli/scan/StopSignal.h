#pragma once

namespace quillane {

// Ctrl-C (SIGINT), SIGTERM and SIGHUP ask the scan to stop: each only sets a flag that the walk
// reads at its next folder or examined file, so the lines already written stay whole and the
// summary is still written. Every signal after the first is the same request. SIGPIPE is
// ignored, so a reader that goes away shows as a failed write.
void InstallStopSignals();

bool InterruptRequested();

// The exit status a shell would give for the first stop signal (128 + its number); 0 when
// none came.
int InterruptExitStatus();

}  // namespace quillane
