#pragma once

namespace quillane {

// Ctrl-C asks the scan to stop: the first SIGINT only sets a flag that the walk reads at its
// next examined file; a second one ends the program at once. SIGPIPE is ignored, so a reader
// that goes away shows as a failed write.
void InstallStopSignals();

bool InterruptRequested();

}  // namespace quillane
