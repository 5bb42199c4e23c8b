#include "FolderScan.h"

#include <algorithm>
#include <vector>

#include "FileMasks.h"
#include "FolderListing.h"
#include "Unit_Tolvane_Function.h"
#include "Utf.h"

namespace quillane {
namespace {

class FolderWalk {
 public:
  FolderWalk(ScanHost& host, std::u16string_view masks) : host_(host), masks_(masks) {}

  void Level(ScanPath path, bool recurse);

 private:
  // Returns false when a stop request ends the level.
  bool ExamineFile(const ScanPath& file);

  ScanHost& host_;
  std::u16string_view masks_;
  std::vector<FolderIdentity> inside_;  // the folders of the levels now open
};

void FolderWalk::Level(ScanPath path, bool recurse) {
  const FolderProbe probe = ProbeFolder(path.native);
  if (!probe.isFolder) return;
  if (probe.identity && std::find(inside_.begin(), inside_.end(), *probe.identity) != inside_.end())
    return;  // a link back to a folder the walk is inside: entering it would never end

  if (path.native.back() != kFolderSeparator) {
    path.native.push_back(kFolderSeparator);
    path.text.push_back(static_cast<char16_t>(kFolderSeparator));
  }
  FolderListing listing(path.native);
  if (!listing.Next()) return;
  const std::vector<std::u16string> maskList = SplitMasks(masks_);

  if (probe.identity) inside_.push_back(*probe.identity);
  const size_t nativePrefix = path.native.size();
  const size_t textPrefix = path.text.size();
  ScanPath& entry = path;  // the folder's path, extended by each entry's name in turn
  do {
    const std::string_view name = listing.Name();
    entry.native.resize(nativePrefix);
    entry.text.resize(textPrefix);
    entry.native.append(name);
    AppendUtf8AsUtf16(name, entry.text);
    if (recurse && listing.IsFolder()) {
      if (name == "." || name == "..") continue;
      Level(entry, true);
    } else if (MatchesAnyMask(entry.text, maskList)) {
      if (!ExamineFile(entry)) break;
    }
  } while (listing.Next());
  if (probe.identity) inside_.pop_back();
}

bool FolderWalk::ExamineFile(const ScanPath& file) {
  host_.ShowPath(file.text);
  host_.ProcessMessages();
  if (host_.StopRequested()) {
    host_.ShowPath({});
    return false;
  }
  if (host_.ContainsAnyKeyword(ToSimplifiedChinese(file.text))) host_.ReportHit(file);
  host_.WaitAfterFile();
  host_.CountExaminedFile();
  host_.ShowFileDone();
  return true;
}

}  // namespace

ScanPath MakeScanPath(std::string native) {
  ScanPath path{std::move(native), {}};
  path.text = Utf8ToUtf16(path.native);
  return path;
}

void ScanFolder(ScanHost& host, ScanPath folder, std::u16string_view masks, bool recurse) {
  FolderWalk(host, masks).Level(std::move(folder), recurse);
}

}  // namespace quillane
