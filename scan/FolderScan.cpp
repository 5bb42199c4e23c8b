#include "FolderScan.h"

#include "FolderWalk.h"
#include "Utf.h"

namespace quillane {

ScanPath MakeScanPath(std::string native) {
  ScanPath path{std::move(native), {}};
  path.text = Utf8ToUtf16(path.native);
  return path;
}

void ScanFolder(ScanHost& host, ScanPath folder, std::u16string_view masks, bool recurse) {
  WalkRules rules;
  rules.recurse = recurse;
  // Winding down through every folder left would still list them all: on a large tree that
  // takes as long as a scan.
  rules.stopAtFolders = true;
  FolderWalk(host, masks, rules).Walk(std::move(folder));
}

}  // namespace quillane
