#include "FolderWalk.h"

#include "ContentCheck.h"
#include "FileMasks.h"
#include "FolderScan.h"
#include "PathErrors.h"
#include "Unit_Tolvane_Function.h"
#include "Utf.h"

namespace quillane {
namespace {

// Whether a subfolder that could not be opened is simply not there. A link the walk does not
// follow fails with ELOOP on purpose; one it follows fails so when more links in a row lead to
// the folder than the system follows: a folder that is there but cannot be listed.
bool SubfolderAbsent(int error, bool followLinks) {
  if (error == ELOOP) return !followLinks;
  return ErrorMeansAbsent(error);
}

}  // namespace

FolderWalk::FolderWalk(ScanHost& host, std::u16string_view masks, WalkRules rules,
                       size_t handleBudget)
    : host_(host),
      checksContent_(host.ChecksContent()),
      readsArchives_(host.ReadsArchives()),
      masks_(masks),
      rules_(rules),
      handleBudget_(handleBudget) {
  if (readsArchives_) archives_ = std::make_unique<ArchiveWalk>(host_, masks_, rules_.archives);
}

OpenedFolder OpenWalkRoot(ScanHost& host, const ScanPath& path) {
  OpenedFolder folder = OpenFolder(path.native);
  if (!folder && !ErrorMeansAbsent(folder.error)) host.FolderNotListed(path, folder.error);
  if (folder && HoldsNoUserFiles(folder.handle)) folder.handle.Close();
  return folder;
}

void FolderWalk::Walk(ScanPath path) {
  OpenedFolder folder = OpenWalkRoot(host_, path);
  if (!folder || !Claim(folder.identity, path)) return;
  const uint64_t fileSystem = folder.identity.device;
  WalkOpened(std::move(folder), std::move(path), fileSystem);
}

void FolderWalk::WalkOpened(OpenedFolder folder, ScanPath path, uint64_t fileSystem) {
  fileSystem_ = fileSystem;
  path_ = std::move(path);
  Push(std::move(folder), {});
  Run();
}

bool FolderWalk::Claim(const FolderIdentity& folder, const ScanPath&) {
  return entered_.Insert(folder);
}

void FolderWalk::NotListed(const ScanPath& folder, std::optional<FolderIdentity>, int error) {
  host_.FolderNotListed(folder, error);
}

bool FolderWalk::HandOver(OpenedFolder&, const ScanPath&) { return false; }

void FolderWalk::Run() {
  while (depth_ > 0) {
    Level& level = levels_[depth_ - 1];
    if (level.next == level.listing.Count()) {
      Pop();
      continue;
    }
    const size_t index = level.next++;
    const std::string_view name = level.listing.Name(index);
    entryName_ = level.listing.NameData(index);
    SetEntryPath(level, name);
    if (rules_.recurse && level.listing.IsFolder(index)) {
      if (name == "." || name == "..") continue;
      if (rules_.stopAtFolders && host_.StopRequested()) {
        Pop();
        continue;
      }
      AppendUtf8AsUtf16(name, path_.text);
      TryEnter(depth_ - 1, level.listing.NameData(index));
    } else if (masks_.DecidedByName() ? masks_.NameMatches(name) : MatchesEntryText(name)) {
      if (path_.text.size() == level.textLength) AppendUtf8AsUtf16(name, path_.text);
      if (!ExamineFile()) Pop();
    } else if ((checksContent_ || readsArchives_) && !level.listing.IsFolder(index)) {
      if (path_.text.size() == level.textLength) AppendUtf8AsUtf16(name, path_.text);
      if (!CheckContent()) Pop();
    }
  }
}

void FolderWalk::Push(OpenedFolder folder, std::string_view name) {
  // The folded form of the folder's path, made once for all the files it holds.
  const size_t parentText = depth_ == 0 ? 0 : levels_[depth_ - 1].textLength;
  folded_.resize(depth_ == 0 ? 0 : levels_[depth_ - 1].foldedLength);
  // Levels are kept when the walk leaves them, so that their buffers serve the next folder
  // at the same depth.
  if (depth_ == levels_.size()) levels_.emplace_back();
  Level& level = levels_[depth_];
  level.name.assign(name);
  level.identity = folder.identity;
  level.next = 0;
  level.listing.Read(folder.handle);
  if (level.listing.Error() != 0) NotListed(path_, std::nullopt, level.listing.Error());
  AppendSimplifiedChinese(std::u16string_view(path_.text).substr(parentText), folded_);
  if (path_.native.empty() || path_.native.back() != kFolderSeparator) {
    path_.native.push_back(kFolderSeparator);
    path_.text.push_back(static_cast<char16_t>(kFolderSeparator));
    folded_.push_back(static_cast<char16_t>(kFolderSeparator));
  }
  level.foldedLength = folded_.size();
  level.nativeLength = path_.native.size();
  level.textLength = path_.text.size();
  // The handle is kept only while subfolders are left to open from it, and always for the
  // first level, from which any other can be reopened; with the content check or archives, for
  // the files they open too.
  if (depth_ == 0 || checksContent_ || readsArchives_ ||
      (rules_.recurse && level.listing.FolderEnd() > 0)) {
    level.handle = std::move(folder.handle);
    ++handlesHeld_;
  }
  Entered(level.identity);
  ++depth_;
  KeepWithinBudget(depth_ - 1);
}

void FolderWalk::Pop() {
  Level& level = levels_[depth_ - 1];
  if (level.handle.IsOpen()) {
    level.handle.Close();
    --handlesHeld_;
  }
  --depth_;
  Left();
}

void FolderWalk::SetEntryPath(const Level& level, std::string_view name) {
  // The text form is made only where it is needed: most entries are never shown or tested.
  path_.native.resize(level.nativeLength);
  path_.text.resize(level.textLength);
  path_.native.append(name);
}

bool FolderWalk::MatchesEntryText(std::string_view name) {
  AppendUtf8AsUtf16(name, path_.text);
  return masks_.Matches(path_.text);
}

void FolderWalk::TryEnter(size_t parent, const char* name) {
  const FolderHandle* parentHandle = HandleOf(parent);
  if (parentHandle == nullptr) {  // the folder is gone or was replaced
    Pop();
    return;
  }
  OpenedFolder folder = OpenSubfolder(*parentHandle, name, rules_.followLinks);
  const bool absent = !folder && SubfolderAbsent(folder.error, rules_.followLinks);
  std::optional<FolderIdentity> unlisted;
  if (!folder && !absent) unlisted = IdentityOf(*parentHandle, name);
  Level& level = levels_[parent];
  if (parent > 0 && !checksContent_ && !readsArchives_ && level.next >= level.listing.FolderEnd()) {
    level.handle.Close();
    --handlesHeld_;
  }
  if (!folder) {
    if (absent) return;
    // Reported once, however many ways lead to it.
    if (unlisted && !Claim(*unlisted, path_)) return;
    NotListed(path_, unlisted, folder.error);
    return;
  }
  if (rules_.oneFileSystem && folder.identity.device != fileSystem_) return;
  // The pseudo-file systems are told apart by type, which only changes where devices do.
  if (folder.identity.device != level.identity.device && HoldsNoUserFiles(folder.handle)) return;
  if (!Claim(folder.identity, path_)) return;
  if (HandOver(folder, path_)) return;
  Push(std::move(folder), name);
}

bool FolderWalk::FoldersLeftToEnter() const {
  const Level& level = levels_[depth_ - 1];
  return level.next < level.listing.FolderEnd();
}

const FolderHandle* FolderWalk::HandleOf(size_t index) {
  if (levels_[index].handle.IsOpen()) return &levels_[index].handle;
  // Reopen from the nearest ancestor still open (the first level always is), one name at a
  // time, checking that each level is still the folder it was.
  size_t open = index;
  while (!levels_[open - 1].handle.IsOpen()) --open;
  FolderHandle current;
  const FolderHandle* from = &levels_[open - 1].handle;
  for (size_t i = open; i <= index; ++i) {
    OpenedFolder step = OpenSubfolder(*from, levels_[i].name.c_str());
    if (!step || !(step.identity == levels_[i].identity)) return nullptr;
    current = std::move(step.handle);
    from = &current;
  }
  levels_[index].handle = std::move(current);
  ++handlesHeld_;
  KeepWithinBudget(index);
  return &levels_[index].handle;
}

void FolderWalk::KeepWithinBudget(size_t keep) {
  // The shallowest levels give theirs up first: the walk returns to them last.
  for (size_t i = 1; handlesHeld_ > handleBudget_ && i < depth_; ++i) {
    if (i == keep || !levels_[i].handle.IsOpen()) continue;
    levels_[i].handle.Close();
    --handlesHeld_;
  }
}

bool FolderWalk::ExamineFile() {
  host_.ShowPath(path_.text);
  host_.ProcessMessages();
  if (host_.StopRequested()) {
    host_.ShowPath({});
    return false;
  }
  const Level& level = levels_[depth_ - 1];
  folded_.resize(level.foldedLength);
  AppendSimplifiedChinese(std::u16string_view(path_.text).substr(level.textLength), folded_);
  ScanFinding finding{path_, host_.ContainsAnyKeyword(folded_), std::nullopt, {}};
  Inspection seen = Inspect(finding);
  // A file another thread took over is reported, and counted, where it is judged.
  if (seen.step != ContentStep::HandedOver && (finding.keywordHit || finding.content))
    host_.ReportHit(finding);
  host_.WaitAfterFile();
  host_.CountExaminedFile();
  host_.ShowFileDone();
  return ReadContainer(seen);
}

// A file the masks pass over, seen only by the content check and the reading of archives.
bool FolderWalk::CheckContent() {
  if (host_.StopRequested()) return false;
  ScanFinding finding{path_, false, std::nullopt, {}};
  Inspection seen = Inspect(finding);
  if (seen.step == ContentStep::Judged) {
    if (finding.content) host_.ReportHit(finding);
    host_.ShowFileDone();
  }
  return ReadContainer(seen);
}

bool FolderWalk::HandOverContent(const ScanPath&, ReadableFile&, ContentKind, bool) {
  return false;
}

bool FolderWalk::HandOverArchive(const ScanPath&, ReadableFile&, ContainerKind) { return false; }

FolderWalk::Inspection FolderWalk::Inspect(ScanFinding& finding) {
  Inspection seen;
  if (!checksContent_ && !readsArchives_) return seen;
  ReadableFile opened = OpenEntry();
  if (readsArchives_ && opened.OpenError() == 0 && opened.IsRegularFile()) {
    uint8_t head[kContainerSniffBytes];
    const long long had = ReadFileStart(opened, head, sizeof head);
    seen.container =
        had > 0 ? SniffContainer({head, static_cast<size_t>(had)}) : ContainerKind::None;
    if (seen.container != ContainerKind::None) {
      seen.file = std::move(opened);
      return seen;
    }
  }
  if (checksContent_) seen.step = JudgeEntry(opened, finding);
  return seen;
}

bool FolderWalk::ReadContainer(Inspection& seen) {
  if (seen.container == ContainerKind::None) return true;
  if (HandOverArchive(path_, seen.file, seen.container)) return true;
  return archives_->Read(path_, seen.file, seen.container);
}

bool FolderWalk::ReadArchive(const ScanPath& path, const ReadableFile& file, ContainerKind kind) {
  return archives_->Read(path, file, kind);
}

FolderWalk::ContentStep FolderWalk::JudgeEntry(ReadableFile& opened, ScanFinding& finding) {
  ContentChecker* checker = host_.ContentCheckFor(path_);
  if (checker == nullptr) return ContentStep::NotChecked;
  const ContentKind kind = checker->Identify(opened, path_.native);
  if (kind == ContentKind::None) return ContentStep::Judged;
  // What the results store knows costs less here than handed to another thread.
  finding.content = checker->Recall(opened, kind);
  if (finding.content) return ContentStep::Judged;
  if (HandOverContent(path_, opened, kind, finding.keywordHit)) return ContentStep::HandedOver;
  // The host is served while the worker decodes, and a stop ends the decode at once; the file
  // is then left without a verdict.
  finding.content = checker->Judge(opened, kind, [this] {
    host_.ProcessMessages();
    return !host_.StopRequested();
  });
  return ContentStep::Judged;
}

// From its folder's handle, so that no path length or chain of links keeps the file shut.
ReadableFile FolderWalk::OpenEntry() {
  const FolderHandle* folder = HandleOf(depth_ - 1);
  if (folder == nullptr) return {};  // the folder is gone or was replaced
  return ReadableFile(*folder, entryName_);
}

}  // namespace quillane
