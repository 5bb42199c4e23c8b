#pragma once

#include <string_view>

#include "ArchiveFormat.h"
#include "ScanFinding.h"
#include "ScanPath.h"

namespace quillane {

class ContentChecker;

// What the walk reports to the program that runs it (the window, a terminal), one call per
// step of an examined file, in the order the calls are declared.
class ScanHost {
 public:
  virtual ~ScanHost() = default;

  // The file under examination; the empty text when a stop ends the level.
  virtual void ShowPath(std::u16string_view path) = 0;
  virtual void ProcessMessages() = 0;
  virtual bool StopRequested() = 0;
  // The keyword test of the path folded to Simplified Chinese.
  virtual bool ContainsAnyKeyword(std::u16string_view foldedPath) = 0;
  // A file found: an examined file whose path is a keyword hit, in this place among its steps,
  // or any file the content check judged, with its verdict (a keyword hit's comes with it).
  virtual void ReportHit(const ScanFinding& finding) = 0;
  virtual void WaitAfterFile() = 0;
  virtual void CountExaminedFile() = 0;
  virtual void ShowFileDone() = 0;

  // A folder that exists but could not be listed, or whose listing broke off (the system's
  // error number); the walk goes on without it. Hosts that report nothing ignore it.
  virtual void FolderNotListed(const ScanPath& /*folder*/, int /*error*/) {}

  // The content check, for hosts that run one: every regular file of the walk is then judged,
  // whatever its name, opened by the walk from its folder; a file the masks select after its
  // keyword test and before its ReportHit. The checker for `file`, about to be judged; null
  // when it is not to be (a stop).
  virtual bool ChecksContent() const { return false; }
  virtual ContentChecker* ContentCheckFor(const ScanPath& /*file*/) { return nullptr; }

  // For hosts that read archives: every regular file whose first bytes make it an archive or a
  // torrent is read, whatever its name, after its own steps; its entries take the steps of
  // files. Each archive or torrent read to its end (at any depth) is told ArchiveRead; one
  // passed over, whole or from where it broke off, and each entry whose contents are passed
  // over, ArchiveSkipped, with why.
  virtual bool ReadsArchives() const { return false; }
  virtual void ArchiveRead(const ScanPath& /*archive*/) {}
  virtual void ArchiveSkipped(const ScanPath& /*item*/, ArchiveSkip /*reason*/) {}
};

}  // namespace quillane
