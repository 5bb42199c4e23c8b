#pragma once

#include <cstddef>
#include <memory>

#include "FolderWalk.h"
#include "TerminalScanHost.h"

namespace quillane {

// Walks folders with `jobs` threads and reports to `host` exactly what one FolderWalk with
// `rules` walking the same folders in turn would report, in the same order: the threads walk
// subtrees ahead and record what they meet, and this thread replays the records in walk
// order, deciding there which folder is met first. A folder entered under one of the
// folders asked for is not entered again under a later one.
class ParallelScan {
 public:
  ParallelScan(TerminalScanHost& host, WalkRules rules, size_t jobs);
  ~ParallelScan();
  ParallelScan(const ParallelScan&) = delete;
  ParallelScan& operator=(const ParallelScan&) = delete;

  void Walk(ScanPath folder);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quillane
