#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveWalk.h"
#include "ContentKind.h"
#include "FileMasks.h"
#include "FolderHandle.h"
#include "FolderIdentitySet.h"
#include "FolderListing.h"
#include "ReadableFile.h"
#include "ScanHost.h"

namespace quillane {

// How far a walk goes beyond the examined-file steps that every walk shares.
struct WalkRules {
  bool recurse = true;
  // A stop request also ends a level at its next subfolder, not only at its next examined
  // file, so a stopped walk ends at once however few examined files are left.
  bool stopAtFolders = false;
  // Stays on the file system of the folder the walk starts from.
  bool oneFileSystem = false;
  // Enters links to folders below the starting folder (the starting folder is entered
  // whatever it is); when false they are passed over, neither entered nor examined as files.
  bool followLinks = true;
  // What is read of the archives met, when the host reads them.
  ArchiveLimits archives;
};

// Opens the folder a walk starts from. A folder that is there but cannot be opened is reported
// to the host; a kernel pseudo-file system comes back closed, as there is nothing to walk.
OpenedFolder OpenWalkRoot(ScanHost& host, const ScanPath& path);

// A depth-first walk of one folder tree in the order the system lists entries. Each folder
// (same device and inode) is entered at most once, however it is reached, so links that lead
// back or branch cannot make a walk endless; the kernel's pseudo-file systems are not entered.
// Folders are opened relative to their parent's handle, so neither depth nor path length
// limits the walk; the handles of open levels are held up to a budget and reopened from an
// ancestor when needed.
class FolderWalk {
 public:
  FolderWalk(ScanHost& host, std::u16string_view masks, WalkRules rules,
             size_t handleBudget = FolderHandleBudget(1));
  virtual ~FolderWalk() = default;

  // Walks the folder at `path`; a folder that is missing or cannot be listed ends the walk
  // at once (reported to the host unless it is simply not there).
  void Walk(ScanPath path);
  // Walks a folder already opened and claimed; `fileSystem` is the device that
  // `rules.oneFileSystem` keeps to. One walk may walk several folders in turn.
  void WalkOpened(OpenedFolder folder, ScanPath path, uint64_t fileSystem);
  // Reads the archive or torrent `file` at `path` as the walk reads those it meets; false when
  // a stop came first.
  bool ReadArchive(const ScanPath& path, const ReadableFile& file, ContainerKind kind);

 protected:
  // Whether the walk enters a folder met for the first time; by default each folder once.
  virtual bool Claim(const FolderIdentity& folder, const ScanPath& path);
  // Takes a claimed folder off the walk's hands to be walked elsewhere; by default never.
  virtual bool HandOver(OpenedFolder& folder, const ScanPath& path);
  // A folder that could not be listed: met for the first time and not opened (`firstMet`,
  // when its identity could be read), or entered and its listing broke off. By default the
  // host hears of it.
  virtual void NotListed(const ScanPath& folder, std::optional<FolderIdentity> firstMet, int error);
  // Brackets around the entries of each folder the walk enters.
  virtual void Entered(const FolderIdentity&) {}
  virtual void Left() {}
  // Whether the folder being listed has subfolders after the one being entered.
  bool FoldersLeftToEnter() const;
  // Takes the content check of `file` (`opened`, a picture or video as `kind`) off the walk's
  // hands, to be judged and reported elsewhere; by default never.
  virtual bool HandOverContent(const ScanPath& file, ReadableFile& opened, ContentKind kind,
                               bool keywordHit);
  // Takes the reading of the archive or torrent `file` (`opened`) off the walk's hands; by
  // default never.
  virtual bool HandOverArchive(const ScanPath& file, ReadableFile& opened, ContainerKind kind);

 private:
  struct Level {
    std::string name;  // as listed in its parent; none for the first, which keeps its handle
    FolderIdentity identity;
    FolderHandle handle;  // closed once the level opens no more subfolders, or to save handles
    FolderListing listing;
    size_t next = 0;          // the entry to handle next
    size_t nativeLength = 0;  // the level's path in path_, with its separator
    size_t textLength = 0;
    size_t foldedLength = 0;  // of its path folded to Simplified Chinese, in folded_
  };

  void Run();
  void Push(OpenedFolder folder, std::string_view name);
  void Pop();
  void SetEntryPath(const Level& level, std::string_view name);
  bool MatchesEntryText(std::string_view name);
  void TryEnter(size_t parent, const char* name);
  const FolderHandle* HandleOf(size_t index);
  void KeepWithinBudget(size_t keep);
  enum class ContentStep { NotChecked, Judged, HandedOver };
  // What opening the file being handled found: its content check, and when it is an archive or
  // a torrent to read after its own steps, the file, open.
  struct Inspection {
    ContentStep step = ContentStep::NotChecked;
    ContainerKind container = ContainerKind::None;
    ReadableFile file;
  };

  bool ExamineFile();
  bool CheckContent();
  // Opens the file being handled when the content check or the reading of archives needs it;
  // the content check's verdict put in `finding`.
  Inspection Inspect(ScanFinding& finding);
  ContentStep JudgeEntry(ReadableFile& opened, ScanFinding& finding);
  bool ReadContainer(Inspection& seen);
  ReadableFile OpenEntry();

  ScanHost& host_;
  const bool checksContent_;
  const bool readsArchives_;
  FileMaskSet masks_;
  WalkRules rules_;
  uint64_t fileSystem_ = 0;
  size_t handleBudget_;
  size_t handlesHeld_ = 0;
  // The first depth_ are the open levels. A deque keeps each in place as more are added, so
  // names and references into a level stay valid.
  std::deque<Level> levels_;
  size_t depth_ = 0;
  ScanPath path_;                    // the entry being handled; its text only once it is needed
  const char* entryName_ = nullptr;  // its name in its folder's listing
  std::u16string folded_;            // the text of path_ folded to Simplified Chinese
  FolderIdentitySet entered_;
  std::unique_ptr<ArchiveWalk> archives_;  // when the host reads archives
};

}  // namespace quillane
