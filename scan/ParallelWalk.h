#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "CompiledKeywordSet.h"
#include "ContentCheck.h"
#include "FolderWalk.h"
#include "ScanHost.h"

namespace quillane {

// What a parallel walk reports to, on the thread that runs it. The threads report nothing
// themselves: what they met reaches the host on this thread, in walk order.
class ParallelWalkHost : public ScanHost {
 public:
  // The keyword test; each thread works with a copy of its own.
  virtual const CompiledKeywordSet& Keywords() const = 0;
  // What a thread found, with the list position of the first keyword it matched when it is a
  // keyword hit.
  virtual void ReportFound(const ScanFinding& finding, size_t keyword) = 0;
  // A content check for one walking thread, when ChecksContent(); called on that thread.
  virtual std::unique_ptr<ContentChecker> MakeContentChecker() const { return nullptr; }
  virtual void CountExaminedFiles(uint64_t files) = 0;
  // A stop the walking threads read too, so it must be safe to read from any thread.
  virtual bool InterruptRequested() const = 0;
  // Runs `start`, which starts the walking threads: a host can set what they inherit (the
  // signals they take, say).
  virtual void StartThreads(const std::function<void()>& start) { start(); }
};

// Walks folders with `jobs` threads and reports to `host` exactly what one FolderWalk with
// `rules` walking the same folders in turn would report, in the same order: the threads walk
// subtrees ahead and record what they meet, and this thread replays the records in walk
// order, deciding there which folder is met first. A folder entered under one of the
// folders asked for is not entered again under a later one. A stop ends the threads at their
// next file or folder; all they found until then is still reported, in walk order.
class ParallelWalk {
 public:
  ParallelWalk(ParallelWalkHost& host, WalkRules rules, size_t jobs);
  ~ParallelWalk();
  ParallelWalk(const ParallelWalk&) = delete;
  ParallelWalk& operator=(const ParallelWalk&) = delete;

  void Walk(ScanPath folder);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quillane
