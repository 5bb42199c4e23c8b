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
  FolderWalk(host, masks, rules).Walk(std::move(folder));
}

}  // namespace quillane
