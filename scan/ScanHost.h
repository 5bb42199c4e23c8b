#pragma once

#include <string>
#include <string_view>

#include "ReadableFile.h"

namespace quillane {

// A path as the walk knows it: the system's bytes, used to list and enter folders, and the
// text shown and tested (invalid UTF-8 shows as U+FFFD).
struct ScanPath {
  std::string native;
  std::u16string text;
};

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
  virtual void ReportHit(const ScanPath& file) = 0;
  virtual void WaitAfterFile() = 0;
  virtual void CountExaminedFile() = 0;
  virtual void ShowFileDone() = 0;

  // A folder that exists but could not be listed, or whose listing broke off (the system's
  // error number); the walk goes on without it. Hosts that report nothing ignore it.
  virtual void FolderNotListed(const ScanPath& /*folder*/, int /*error*/) {}

  // The content check, for hosts that run one: every regular file of the walk then goes to
  // CheckContent, whatever its name, opened by the walk from its folder (`opened`, which may
  // hold the error that kept it shut); a file the masks select goes after its keyword test
  // (`keywordHit`) and before its ReportHit.
  virtual bool ChecksContent() const { return false; }
  virtual void CheckContent(const ScanPath& /*file*/, ReadableFile /*opened*/,
                            bool /*keywordHit*/) {}
};

}  // namespace quillane
