#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "ContentVerdict.h"
#include "FolderHandle.h"
#include "ScanHost.h"

namespace quillane {

struct WalkTask;

// What the walk of one subtree met, in the order the one-thread walk meets it.
namespace walk_event {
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
  std::optional<ContentVerdict> content;
};
// A picture or video the content check saw, not a keyword hit.
struct ContentChecked {
  ScanPath file;
  ContentVerdict verdict;
};
struct NotListed {
  ScanPath folder;
  std::optional<FolderIdentity> firstMet;  // set when met for the first time and not opened
  int error;
};
// A subfolder handed to another thread: its events come in its own task.
struct Subtask {
  std::unique_ptr<WalkTask> task;
};
// A folder the walk did not enter because another thread had claimed it first: whether the
// one-thread walk enters it here depends on what comes before it.
struct Revisit {
  ScanPath folder;
  FolderIdentity identity;
};
}  // namespace walk_event

using WalkEvent = std::variant<walk_event::Entered, walk_event::Left, walk_event::Examined,
                               walk_event::Hit, walk_event::NotListed, walk_event::Subtask,
                               walk_event::Revisit, walk_event::ContentChecked>;

// A picture or video handed to another thread to be judged.
struct ContentJob {
  ReadableFile file;  // opened by the walk
  ContentKind kind;
  std::optional<uint32_t> keyword;  // when the file is a keyword hit: the hit comes with it
};

// A subtree to walk on some thread, or one file to judge, and the events of that work, handed
// over as they come.
struct WalkTask {
  WalkTask(OpenedFolder openedFolder, ScanPath folderPath)
      : folder(std::move(openedFolder)), path(std::move(folderPath)) {}
  WalkTask(ScanPath file, ContentJob job) : path(std::move(file)), content(std::move(job)) {}

  OpenedFolder folder;
  ScanPath path;  // of the folder, or of the file to judge
  std::optional<ContentJob> content;

  // Adds `events` (emptied) to what the reader can take; `finished`: nothing more will come.
  void Publish(std::vector<WalkEvent>& events, bool finished);
  // Waits until there are events to take and moves them into the empty `into`; false once the
  // walk has finished and every event was taken.
  bool Take(std::vector<WalkEvent>& into);

 private:
  std::mutex mutex_;
  std::condition_variable published_;
  std::vector<WalkEvent> events_;
  bool finished_ = false;
};

}  // namespace quillane
