#include "WindowScanHost.h"

#include "Application.h"
#include "ContentTexts.h"
#include "ScanTexts.h"
#include "Unit1.h"
#include "Unit_Function.h"
#include "Unit_Tolvane_StringSearch.h"
#include "Utf.h"

namespace quillane {
namespace {

// A path as one line of text. Names on this system may hold characters that the memo takes
// as the end of a line or block, which would split a hit over several memo lines and throw
// the hit count off; they show as U+FFFD, as bytes that are not UTF-8 do.
std::u16string OneLine(std::u16string_view path) {
  std::u16string text(path);
  for (char16_t& c : text)
    if (TMemo::BreaksLine(c)) c = u'\uFFFD';
  return text;
}

}  // namespace

void WindowScanHost::ShowPath(std::u16string_view path) {
  form_.ScanLable->SetCaption(OneLine(path));
}

void WindowScanHost::ProcessMessages() { Application->ProcessMessages(); }

bool WindowScanHost::StopRequested() { return StopRequest == u"stop"; }

bool WindowScanHost::ContainsAnyKeyword(std::u16string_view foldedPath) {
  // A copy of the list as it stands now, held for the whole test.
  const auto keywords = form_.ListBox_WindowsTitleList_Official->Snapshot();
  return quillane::ContainsAnyKeyword(foldedPath, *keywords,
                                      [] { Application->ProcessMessages(); });
}

void WindowScanHost::ReportHit(const ScanFinding& finding) {
  if (finding.content) form_.Session.CountContent(*finding.content);
  std::optional<ScanPath> archive;
  if (!finding.inner.empty()) archive = FileOnDisk(finding);
  switch (ListingOf(finding, threshold_)) {
    case FindingListing::KeywordHit:
      AddHitLine(Utf8ToUtf16(kHitLinePrefix) + OneLine(finding.file.text), finding);
      form_.Session.Add(finding.file, HitReason::Keyword, finding.content, std::move(archive));
      return;
    case FindingListing::ContentHit:
      AddHitLine(Utf8ToUtf16(kContentHitLinePrefix) + OneLine(finding.file.text) +
                     Utf8ToUtf16(ContentHitNote(*finding.content)),
                 finding);
      form_.Session.Add(finding.file, HitReason::Content, finding.content, std::move(archive));
      ShowStatus();
      return;
    case FindingListing::ContentDismissed:
    case FindingListing::ContentChecked:
      return;
  }
}

ContentChecker* WindowScanHost::ContentCheckFor(const ScanPath& file) {
  if (checker_ == nullptr) return nullptr;
  // The masks pass over most files, which then come here without the walk's message
  // processing: a picture takes long enough for the window to need it.
  ShowPath(file.text);
  ProcessMessages();
  if (StopRequested()) {
    ShowPath({});
    return nullptr;
  }
  return checker_;
}

void WindowScanHost::AddHitLine(const std::u16string& line, const ScanFinding& finding) {
  // The walk knows where the archive ends in the shown path; the line alone would not tell.
  form_.MemoHits->Remember(line, finding.file, FileOnDisk(finding));
  form_.mmo1->AppendLine(line);
}

void WindowScanHost::ArchiveRead(const ScanPath&) { form_.Session.CountArchive(true); }

void WindowScanHost::ArchiveSkipped(const ScanPath&, ArchiveSkip) {
  form_.Session.CountArchive(false);
}

void WindowScanHost::WaitAfterFile() { DelayWithMessages(Application->Messages(), 5); }

void WindowScanHost::CountExaminedFile() {
  // Wraps past 2^31 instead of overflowing.
  ScannedFileCount = static_cast<int32_t>(static_cast<uint32_t>(ScannedFileCount) + 1u);
  ShowStatus();
}

// The hit count is the memo's line count.
void WindowScanHost::ShowStatus() {
  form_.StatusBar1->SetPanelText(
      0, Utf8ToUtf16(ScanStatusText(ScannedFileCount, form_.mmo1->LineCount())));
}

void WindowScanHost::ShowFileDone() { form_.ScanLable->SetCaption(u"扫描完成..."); }

}  // namespace quillane
