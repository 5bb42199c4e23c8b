#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "FolderHandle.h"
#include "ScanHost.h"

namespace quillane {

struct ScanTask;

// What the walk of one subtree met, in the order the one-thread walk meets it.
namespace scan_event {
struct Entered {
  FolderIdentity folder;
};
struct Left {};
struct Examined {
  uint64_t files;  // examined one after the other
};
struct Hit {  // one examined file
  ScanPath file;
  uint32_t keyword;  // list position of the first keyword it matched
};
struct NotListed {
  ScanPath folder;
  std::optional<FolderIdentity> firstMet;  // set when met for the first time and not opened
  int error;
};
// A subfolder handed to another thread: its events come in its own task.
struct Subtask {
  std::unique_ptr<ScanTask> task;
};
// A folder the walk did not enter because another thread had claimed it first: whether the
// one-thread walk enters it here depends on what comes before it.
struct Revisit {
  ScanPath folder;
  FolderIdentity identity;
};
}  // namespace scan_event

using ScanEvent =
    std::variant<scan_event::Entered, scan_event::Left, scan_event::Examined, scan_event::Hit,
                 scan_event::NotListed, scan_event::Subtask, scan_event::Revisit>;

// A subtree to walk on some thread, and the events of that walk, handed over as they come.
struct ScanTask {
  ScanTask(OpenedFolder openedFolder, ScanPath folderPath)
      : folder(std::move(openedFolder)), path(std::move(folderPath)) {}

  OpenedFolder folder;
  ScanPath path;

  // Adds `events` (emptied) to what the reader can take; `finished`: nothing more will come.
  void Publish(std::vector<ScanEvent>& events, bool finished);
  // Waits until there are events to take and moves them into the empty `into`; false once the
  // walk has finished and every event was taken.
  bool Take(std::vector<ScanEvent>& into);

 private:
  std::mutex mutex_;
  std::condition_variable published_;
  std::vector<ScanEvent> events_;
  bool finished_ = false;
};

}  // namespace quillane
