#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "ArchiveFormat.h"
#include "ContentKind.h"
#include "FolderHandle.h"
#include "ReadableFile.h"
#include "ScanFinding.h"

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
// A file found: a keyword hit (an examined file, counted with it) or a content verdict.
struct Found {
  ScanFinding finding;
  uint32_t keyword;  // of a keyword hit: list position of the first keyword it matched
};
// An archive or torrent read, or an archive or an entry's contents passed over.
struct ArchiveNote {
  ScanPath item;
  std::optional<ArchiveSkip> skipped;
};
struct NotListed {
  ScanPath folder;
  std::optional<FolderIdentity> firstMet;  // set when met for the first time and not opened
  int error;
};
// Work handed to another thread: its events come in its own task.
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
                               walk_event::Found, walk_event::ArchiveNote, walk_event::NotListed,
                               walk_event::Subtask, walk_event::Revisit>;

// A subtree to walk on some thread.
struct FolderJob {
  OpenedFolder folder;
};

// A picture or video to judge on some thread, opened by the walk.
struct ContentJob {
  ReadableFile file;
  ContentKind kind;
  std::optional<uint32_t> keyword;  // when the file is a keyword hit: the hit comes with it
};

// An archive or torrent to read on some thread, opened by the walk.
struct ArchiveJob {
  ReadableFile file;
  ContainerKind kind;
};

// Work for some thread, on the file or folder at `path`, and the events of that work, handed
// over as they come.
struct WalkTask {
  WalkTask(ScanPath at, FolderJob folder) : path(std::move(at)), job(std::move(folder)) {}
  WalkTask(ScanPath at, ContentJob content) : path(std::move(at)), job(std::move(content)) {}
  WalkTask(ScanPath at, ArchiveJob archive) : path(std::move(at)), job(std::move(archive)) {}

  ScanPath path;
  std::variant<FolderJob, ContentJob, ArchiveJob> job;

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
