#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  bool ExamineFile();
  bool CheckContent();
  // The content check of the file being handled, its verdict put in `finding`.
  ContentStep JudgeEntry(ScanFinding& finding);
  ReadableFile OpenEntry();

  ScanHost& host_;
  const bool checksContent_;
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
};

}  // namespace quillane
