/*
 * Runs the window that shows a session's hits as thumbnails, veiled unless colour is asked for,
 * and acts on the chosen ones. Refill derives order_, the places in the session's list, and
 * shown_, what each grid item displays; a grid index has meaning only against these two. While the
 * window is open, Tick reposts itself, collects finished thumbnails and refills when the session's
 * version has moved. Actions bring a stale view up to date before reading the selection, and those
 * that remove hits refill again before they write their message.
 */
#include "ReviewWindow.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "AddressOpener.h"
#include "ButtonAt.h"
#include "Clipboard.h"
#include "FolderScan.h"
#include "HitReport.h"
#include "Question.h"
#include "ReadableFile.h"
#include "ReviewList.h"
#include "SaveDialog.h"
#include "Sha256.h"
#include "TextFile.h"
#include "Trash.h"
#include "Utf.h"

namespace quillane {
namespace {

const TFont kSongTi12{{u"宋体", u"SimSun"}, 12};

// How many thumbnails are kept beside those the grid shows: enough to scroll back and forth
// without decoding again, a few megabytes at most.
constexpr size_t kKeptThumbnails = 300;
// How often the window looks for thumbnails made and hits found, while it is open.
constexpr int kTickMilliseconds = 60;

// Why 不是 or 移到回收站 is greyed for the hits chosen. The store keeps a decision by the bytes of
// a file on disk, which an entry has only inside its archive.
constexpr std::u16string_view kKeywordNotDismissed =
    u"关键词命中不能标为“不是”：它们按文件名列出，与画面无关。";
constexpr std::u16string_view kEntryNotOnDisk =
    u"压缩包里的文件不能标为“不是”或移到回收站：结果库按磁盘上文件的内容记录，"
    u"回收站只能移走整个压缩包。";

constexpr TSaveKind kReportSaveKind{u"导出报告", u"CSV 文件", u"csv"};

std::u16string Number(uint64_t n) { return Utf8ToUtf16(std::to_string(n)); }

}  // namespace

ReviewWindow::ReviewWindow(SessionHits& hits, WindowContentCheck& content)
    : hits_(hits), content_(content), maker_(content.Decoders()) {
  CreateComponents();
  // Closed, it is only hidden: what it was making is of no use until it opens again.
  OnClose = [this] {
    open_ = false;
    maker_.Cancel();
  };
}

ReviewWindow::~ReviewWindow() { open_ = false; }

void ReviewWindow::CreateComponents() {
  SetCaption(u"查看结果");
  SetClientSize(760, 580);
  SetFont(kSongTi12);
  SetColor(TColor::BtnFace);

  SortLabel = new TLabel(this, u"排序:");
  SortLabel->SetBounds(8, 13, 40, 16);
  SortBox = new TComboBox(this);
  SortBox->SetBounds(48, 8, 110, 25);
  // Refill casts the chosen index straight to ReviewSort, so the names must stand in the order of
  // the enum; the same holds for the filter box.
  SortBox->SetItems({kReviewSortNames.begin(), kReviewSortNames.end()});
  SortBox->SetItemIndex(0);
  SortBox->SetTabOrder(0);
  FilterLabel = new TLabel(this, u"显示:");
  FilterLabel->SetBounds(176, 13, 40, 16);
  FilterBox = new TComboBox(this);
  FilterBox->SetBounds(216, 8, 110, 25);
  FilterBox->SetItems({kReviewFilterNames.begin(), kReviewFilterNames.end()});
  FilterBox->SetItemIndex(0);
  FilterBox->SetTabOrder(1);
  ShowAllButton = ButtonAt(this, u"显示全部", 652, 8, 100, 2);

  Grid = new TThumbnailGrid(this, kThumbnailSide);
  Grid->SetBounds(8, 40, 744, 440);
  Grid->SetTabOrder(3);

  OpenFolderButton = ButtonAt(this, u"打开所在文件夹", 8, 488, 120, 4);
  CopyPathButton = ButtonAt(this, u"复制路径", 136, 488, 90, 5);
  DismissButton = ButtonAt(this, u"不是", 234, 488, 70, 6);
  TrashButton = ButtonAt(this, u"移到回收站", 312, 488, 100, 7);
  ExportButton = ButtonAt(this, u"导出报告...", 652, 488, 100, 8);

  MessageLabel = new TLabel(this, u"");
  MessageLabel->SetAutoSize(false);
  MessageLabel->SetBounds(8, 522, 744, 32);

  StatusBar = new TStatusBar(this, 300);
  StatusBar->SetBounds(0, 561, 760, 19);

  // Handlers are attached last, so that setting the boxes' first items above cannot start a Refill
  // before the grid and buttons exist.
  SortBox->OnChange = [this] { Refill(); };
  FilterBox->OnChange = [this] { Refill(); };
  ShowAllButton->OnClick = [this] { ToggleShowAll(); };
  Grid->OnSelect = [this] { SelectionChanged(); };
  Grid->OnScroll = [this] { ShowPictures(); };
  OpenFolderButton->OnClick = [this] { OpenFolder(); };
  CopyPathButton->OnClick = [this] { CopyPath(); };
  DismissButton->OnClick = [this] { Dismiss(); };
  TrashButton->OnClick = [this] { MoveSelectedToTrash(); };
  ExportButton->OnClick = [this] { Export(); };
}

void ReviewWindow::Open() {
  // Set before Refill, because ShowPictures does nothing while the window is not open.
  open_ = true;
  Show();
  Refill();
  // If the window is closed and opened again before the pending Tick has run, that Tick simply
  // carries on; posting another would leave two chains running.
  if (!ticking_) {
    ticking_ = true;
    PostCall([this] { Tick(); }, kTickMilliseconds);
  }
}

// Goes from a grid index through order_ to the session's list. It holds only while order_ matches
// that list, so callers deal with a stale view first, and the reference must not be kept across a
// change of the session.
const SessionHit& ReviewWindow::HitAt(int index) const {
  return hits_.Hits()[order_[static_cast<size_t>(index)]];
}

std::vector<SessionHit> ReviewWindow::ShownHits() const {
  std::vector<SessionHit> shown;
  // A stale order_ may point at other hits or past the end, so nothing is returned rather than
  // wrong hits.
  if (Stale()) return shown;
  for (size_t place : order_) shown.push_back(hits_.Hits()[place]);
  return shown;
}

bool ReviewWindow::InColour(int index) const {
  return index >= 0 && static_cast<size_t>(index) < shown_.size() &&
         shown_[static_cast<size_t>(index)] == Shown::Colour;
}

bool ReviewWindow::PictureShown(int index) const {
  return index >= 0 && static_cast<size_t>(index) < shown_.size() &&
         shown_[static_cast<size_t>(index)] != Shown::Nothing;
}

bool ReviewWindow::PicturesInViewShown() const {
  for (int index : Grid->ItemsInView())
    if (!PictureShown(index)) return false;
  return true;
}

// The grid anew from the session, in the order and with the filter chosen; the items chosen
// before stay chosen where they are still listed.
void ReviewWindow::Refill() {
  // A copy, because SelectionChanged clears and rebuilds chosen_ while the grid is being refilled.
  const std::set<std::string> chosen = chosen_;
  // Recorded first, so that SelectionChanged and ShowPictures below find the view current and do
  // not call Refill again.
  version_ = hits_.Version();
  // A box with nothing chosen, index -1, counts as its first entry: by score, and all hits.
  order_ = ReviewOrder(hits_.Hits(), static_cast<ReviewSort>(std::max(SortBox->ItemIndex(), 0)),
                       static_cast<ReviewFilter>(std::max(FilterBox->ItemIndex(), 0)));
  std::vector<std::u16string> captions;
  for (size_t place : order_) captions.push_back(HitCaption(hits_.Hits()[place]));
  Grid->SetItems(captions);
  // The new items have no pictures yet, whatever stood at the same index before.
  shown_.assign(order_.size(), Shown::Nothing);
  // The old index belongs to the old order; kept, it would make SelectionChanged redraw an
  // unrelated item as the previous one.
  colourItem_ = -1;
  std::vector<int> reselected;
  for (int i = 0; i < static_cast<int>(order_.size()); ++i)
    if (chosen.contains(HitAt(i).file.native)) reselected.push_back(i);
  // Items are matched by path, so if a file is listed for both reasons, both its items become
  // chosen.
  Grid->SetSelected(reselected);
  SelectionChanged();
  ShowCounts();
  ShowPictures();
}

void ReviewWindow::Tick() {
  // Closing the window ends the chain here, and clearing ticking_ lets the next Open start a new
  // one.
  if (!open_) {
    ticking_ = false;
    return;
  }
  // A scan run meanwhile has changed the session.
  if (hits_.Version() != version_) Refill();
  // Results are stored by path, not by grid index, so they remain usable when the order or filter
  // changed while they were being made.
  for (ThumbnailMaker::Result& made : maker_.TakeResults())
    thumbnails_[made.path] = {made.picture, std::move(made.colour), std::move(made.veiled),
                              ++uses_};
  ShowPictures();
  PostCall([this] { Tick(); }, kTickMilliseconds);
}

// Each item in view gets the picture it is to show; those not made yet are asked for, the
// chosen one first.
void ReviewWindow::ShowPictures() {
  if (!open_) return;
  // Refill ends by calling this method again with a current view.
  if (Stale()) return Refill();
  std::vector<int> wanted = Grid->ItemsInView();
  // The coloured item may now stand in the list twice, and may be scrolled out of view. The repeat
  // costs nothing: asked stops a second request and ShowItem skips an item that is already right.
  if (colourItem_ >= 0) wanted.insert(wanted.begin(), colourItem_);
  std::vector<ThumbnailMaker::Request> requests;
  std::set<std::string> asked;
  for (int index : wanted) {
    const SessionHit& hit = HitAt(index);
    // An entry of an archive is not a file to decode: it shows the icon of its kind.
    if (hit.InArchive()) {
      ShowItem(index);
      continue;
    }
    const auto found = thumbnails_.find(hit.file.native);
    if (found == thumbnails_.end()) {
      if (asked.insert(hit.file.native).second) {
        std::optional<FramePosition> frame;
        // Passes on the frame named in the verdict, so the thumbnail can show the picture the
        // check went by.
        if (hit.verdict) frame = hit.verdict->frame;
        requests.push_back({hit.file.native, frame});
      }
      continue;
    }
    // Marked as used on every pass, which keeps what is in view among the last that Forget would
    // drop.
    found->second.used = ++uses_;
    ShowItem(index);
  }
  maker_.Want(std::move(requests));
  // Comes after the loop, when the items in view carry the newest use numbers.
  Forget();
}

// Brings one item to the state it should have and notes it in shown_, so that the repeated calls
// from Tick leave the grid alone when nothing changed. An item whose thumbnail is not made yet
// stays as it is until a later pass.
void ReviewWindow::ShowItem(int index) {
  const SessionHit& hit = HitAt(index);
  Shown& shown = shown_[static_cast<size_t>(index)];
  if (hit.InArchive()) {
    if (shown != Shown::Icon) Grid->SetItemFileIcon(index, hit.file.native);
    shown = Shown::Icon;
    return;
  }
  const auto found = thumbnails_.find(hit.file.native);
  if (found == thumbnails_.end()) return;
  const Thumbnail& thumbnail = found->second;
  // A result without a picture falls back to the file's icon. Otherwise the veiled picture is the
  // rule, and colour needs either the switch for all or this item being the single one chosen.
  const Shown wanted = !thumbnail.picture                     ? Shown::Icon
                       : allInColour_ || index == colourItem_ ? Shown::Colour
                                                              : Shown::Veiled;
  if (shown == wanted) return;
  if (wanted == Shown::Icon)
    Grid->SetItemFileIcon(index, hit.file.native);
  else
    Grid->SetItemPicture(index, wanted == Shown::Colour ? thumbnail.colour : thumbnail.veiled);
  shown = wanted;
}

// Keeps the thumbnails to a bound: the least lately used go, and are made again when wanted.
void ReviewWindow::Forget() {
  if (thumbnails_.size() <= kKeptThumbnails) return;
  std::vector<std::pair<uint64_t, std::string>> byUse;
  for (const auto& [path, thumbnail] : thumbnails_) byUse.emplace_back(thumbnail.used, path);
  std::sort(byUse.begin(), byUse.end());
  // Sorted by use number, the oldest come first: with 305 held and 300 kept, i runs from 0 to 4
  // and five are dropped.
  for (size_t i = 0; i + kKeptThumbnails < byUse.size(); ++i) thumbnails_.erase(byUse[i].second);
}

// The pointers lead into the session's own list, so callers must copy what they need before
// removing any hit. A stale view gives an empty selection.
std::vector<const SessionHit*> ReviewWindow::SelectedHits() const {
  std::vector<const SessionHit*> selected;
  if (Stale()) return selected;
  for (int index : Grid->Selected())
    if (static_cast<size_t>(index) < order_.size()) selected.push_back(&HitAt(index));
  return selected;
}

// One chosen item is shown in colour, and only while it is the one chosen.
void ReviewWindow::SelectionChanged() {
  if (Stale()) return Refill();
  const std::vector<int> selected = Grid->Selected();
  const int previous = colourItem_;
  colourItem_ = selected.size() == 1 ? selected.front() : -1;
  // colourItem_ already has its new value, so ShowItem now veils the previous item, unless all are
  // in colour.
  if (previous >= 0 && previous != colourItem_ && static_cast<size_t>(previous) < shown_.size())
    ShowItem(previous);
  if (colourItem_ >= 0) ShowItem(colourItem_);
  ShowPictures();

  const std::vector<const SessionHit*> hits = SelectedHits();
  // Kept as paths, since indexes do not survive a Refill.
  chosen_.clear();
  for (const SessionHit* hit : hits) chosen_.insert(hit->file.native);
  const bool any = !hits.empty();
  const bool keyword = std::any_of(hits.begin(), hits.end(), [](const SessionHit* hit) {
    return hit->reason == HitReason::Keyword;
  });
  const bool inArchive =
      std::any_of(hits.begin(), hits.end(), [](const SessionHit* hit) { return hit->InArchive(); });
  OpenFolderButton->SetEnabled(any);
  CopyPathButton->SetEnabled(any);
  // One unsuitable hit among the chosen greys the button for all of them; the message below gives
  // the reason.
  TrashButton->SetEnabled(any && !inArchive);
  DismissButton->SetEnabled(any && !keyword && !inArchive);
  // Depends on the whole session and not on the filter, as the report does.
  ExportButton->SetEnabled(!hits_.Hits().empty());
  // When both reasons apply, the archive one is shown, since it covers both buttons. Any earlier
  // message is replaced here, which is why actions write theirs after Refill.
  MessageLabel->SetCaption(inArchive ? kEntryNotOnDisk : keyword ? kKeywordNotDismissed : u"");
}

void ReviewWindow::ToggleShowAll() {
  if (Stale()) Refill();
  // The question is asked only on the way to colour; veiling again needs no consent.
  if (!allInColour_ &&
      !AskYesNo(*this, u"显示全部",
                u"所有缩略图都将以彩色清晰显示，其中可能有色情画面。确定要显示全部吗？"))
    return;
  allInColour_ = !allInColour_;
  ShowAllButton->SetCaption(allInColour_ ? u"全部模糊" : u"显示全部");
  // Items without a thumbnail are passed over here and take the new state when theirs arrives.
  for (int i = 0; i < static_cast<int>(shown_.size()); ++i) ShowItem(i);
}

void ReviewWindow::OpenFolder() {
  // SelectedHits is empty for a stale view, so without this the click would do nothing.
  if (Stale()) Refill();
  const std::vector<const SessionHit*> hits = SelectedHits();
  // With several chosen, the folder of the first one is opened.
  if (!hits.empty()) ShowInFolder(hits.front()->OnDisk().native);
}

void ReviewWindow::CopyPath() {
  if (Stale()) Refill();
  std::u16string text;
  for (const SessionHit* hit : SelectedHits()) {
    // The separator goes between paths, with none after the last, and follows the system's line
    // ends.
    if (!text.empty()) text += kFolderSeparator == '\\' ? u"\r\n" : u"\n";
    text += hit->file.text;
  }
  if (!text.empty()) SetClipboardText(text);
}

// The content of each chosen content hit is recorded as not explicit; the scans after do not
// list it again, here or in quillane-scan.
void ReviewWindow::Dismiss() {
  if (Stale()) Refill();
  const std::vector<const SessionHit*> hits = SelectedHits();
  if (hits.empty()) return;
  std::string problem;
  const std::shared_ptr<ResultsStore> store = content_.Store(problem);
  if (!store) {
    MessageLabel->SetCaption(u"无法打开结果库，未作记录: " + Utf8ToUtf16(problem));
    return;
  }
  std::vector<std::string> done;
  std::u16string failures;
  for (const SessionHit* hit : hits) {
    // Repeats the rule that greys the button, so a keyword hit or an archive entry is never
    // recorded, however this is reached.
    if (hit->reason != HitReason::Content || hit->InArchive()) continue;
    // Computed from the file as it is now, so the decision applies to its present content, also
    // under another name.
    const std::optional<Sha256Digest> digest = Sha256OfFile(ReadableFile(hit->file.native));
    if (!digest) {
      // A later failure overwrites an earlier one; the label shows the last.
      failures = u"无法读取 " + hit->file.text;
      continue;
    }
    if (!store->AddDecision({*digest, hit->file.native, static_cast<int64_t>(std::time(nullptr))},
                            problem)) {
      failures = u"无法记录: " + Utf8ToUtf16(problem);
      continue;
    }
    done.push_back(hit->file.native);
  }
  store->Flush();
  // Done after the loop, because the pointers in hits lead into the list being changed, and only
  // for files whose decision was recorded. Hits listed by keyword for the same file stay.
  for (const std::string& native : done) hits_.Remove(native, HitReason::Content);
  Refill();
  // Any failure takes the place of the count, even if other files were recorded.
  MessageLabel->SetCaption(failures.empty() ? u"已记录为“不是”: " + Number(done.size()) + u" 个"
                                            : failures);
}

void ReviewWindow::MoveSelectedToTrash() {
  if (Stale()) Refill();
  const std::vector<const SessionHit*> hits = SelectedHits();
  if (hits.empty()) return;
  // Paths are copied out before anything is removed, and a file chosen through two hits is taken
  // once, so the question gives the number of files and not of hits.
  std::vector<std::string> files;
  for (const SessionHit* hit : hits)
    if (!hit->InArchive() && std::find(files.begin(), files.end(), hit->file.native) == files.end())
      files.push_back(hit->file.native);
  if (files.empty()) return;
  if (!AskYesNo(*this, u"移到回收站",
                u"把选中的 " + Number(files.size()) + u" 个文件移到回收站？\n可以从回收站还原。"))
    return;
  std::u16string failures;
  for (const std::string& file : files) {
    std::string problem;
    if (!MoveToTrash(file, problem)) {
      failures =
          u"无法移到回收站，文件未动: " + Utf8ToUtf16(file) + u" (" + Utf8ToUtf16(problem) + u")";
      // A file that could not be moved keeps its hits and stays listed.
      continue;
    }
    // The file is gone for both reasons, also where the filter hides one of its hits; Remove is
    // repeated until it finds no more.
    for (HitReason reason : {HitReason::Keyword, HitReason::Content})
      while (hits_.Remove(file, reason)) {
      }
    // Otherwise a new file at the same path would be shown with the old picture.
    thumbnails_.erase(file);
  }
  Refill();
  if (!failures.empty()) MessageLabel->SetCaption(failures);
}

// Writes every hit of the session, whatever the filter hides, in the order chosen in the sort box.
// It reads the session directly and not order_, so a stale view does not matter.
bool ReviewWindow::ExportTo(const std::string& path) const {
  std::vector<SessionHit> hits;
  for (size_t place :
       ReviewOrder(hits_.Hits(), static_cast<ReviewSort>(std::max(SortBox->ItemIndex(), 0)),
                   ReviewFilter::All))
    hits.push_back(hits_.Hits()[place]);
  return WriteFileBytes(path, HitReportCsv(hits, kReportByteOrderMark));
}

void ReviewWindow::Export() {
  // When the dialog gives no path, nothing is written and the message stays as it was.
  if (const auto path = AskSavePath(*this, u"扫描报告.csv", kReportSaveKind);
      path && !ExportTo(*path))
    MessageLabel->SetCaption(u"无法导出报告");
}

void ReviewWindow::ShowCounts() {
  // The first number follows the filter, the second is the whole session.
  StatusBar->SetPanelText(
      0, u"显示 " + Number(order_.size()) + u" 个，共 " + Number(hits_.Hits().size()) + u" 个结果");
  const ContentCounts& counts = hits_.Counts();
  // Tells a scan that checked no content from one that checked and counted 0.
  std::u16string text = counts.ran ? u"识别图片和视频 " + Number(counts.checked) + u" 个，跳过 " +
                                         Number(counts.skipped) + u" 个"
                                   : u"上次扫描未识别图片内容";
  // Only after a scan that read archives: for the others there is nothing to count.
  if (const ArchiveCounts& archives = hits_.Archives(); archives.ran)
    text += u"；读取压缩包 " + Number(archives.read) + u" 个，跳过 " + Number(archives.skipped) +
            u" 个";
  StatusBar->SetPanelText(1, text);
}

}  // namespace quillane
