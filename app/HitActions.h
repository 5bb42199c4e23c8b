#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "Memo.h"
#include "ScanHost.h"

namespace quillane {

class TForm1;

// The hit lines the scans put in the memo, each with the file it names, and what the user can
// do with them: open the file's folder (from the context menu or by a double click), copy its
// path, save every hit line, open the review window. A line the user typed or changed names no
// file. A file inside an archive is copied as shown, and its folder is the archive's.
class HitActions {
 public:
  explicit HitActions(TForm1& form);

  // `file` as shown, and `onDisk`: itself, or the archive on disk it is inside.
  void Remember(const std::u16string& line, const ScanPath& file, const ScanPath& onDisk);
  // The memo's hit lines, in its order, written to `path` as a text file; false when that
  // failed.
  bool SaveTo(const std::string& path) const;

 private:
  struct Hit {
    ScanPath shown;
    std::string onDisk;  // the system's bytes
  };

  std::vector<TMenuItem> MenuFor(int line);
  const Hit* FileAt(int line) const;
  std::vector<std::u16string> HitLinesInMemo() const;
  void AskAndSave();

  TForm1& form_;
  std::unordered_map<std::u16string, Hit> files_;
};

}  // namespace quillane
