#pragma once

#include <cstddef>

#include "FolderWalk.h"
#include "TerminalScanHost.h"

namespace quillane {

// Walks `folder` with `jobs` threads and reports to `host` exactly what FolderWalk with
// `rules` would report on one thread, in the same order: the threads walk subtrees ahead and
// record what they meet, and this thread replays the records in walk order, deciding there
// which folder is met first.
void ScanFolderInParallel(TerminalScanHost& host, ScanPath folder, WalkRules rules, size_t jobs);

}  // namespace quillane
