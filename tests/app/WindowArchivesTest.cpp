// The box "扫描压缩包" and what follows from it: the names inside archives listed as the memo
// lists files, and a hit inside an archive acted on through the archive on disk.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "AddressRecorder.h"
#include "ArchiveBytes.h"
#include "Clipboard.h"
#include "HitReport.h"
#include "ReviewList.h"
#include "WindowScanFixture.h"

namespace quillane {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

std::string FixtureBytes(const std::string& name) {
  std::ifstream file(std::string(kContentFixtures) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(std::filesystem::path(Utf8ToUtf16(path)), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Whether every pixel of `picture` is the same: nothing drawn on the item's ground.
bool OneColour(const TPixels& picture) {
  for (size_t p = 3; p + 2 < picture.Rgb.size(); ++p)
    if (picture.Rgb[p] != picture.Rgb[p % 3]) return false;
  return true;
}

bool ServedUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A tree with the keyword 电影 in one file's name on disk and in one entry's name inside
// 资料/影片.zip, which also holds an ordinary picture renamed report.doc; 资料/坏.zip begins as a
// zip and is not one.
class WindowArchives : public WindowScan {
 protected:
  void SetUp() override {
    // The content check, where a case ticks it, lists every picture it judges; no store.
    ContentCheckSettings settings{kContentModelFile, kContentMidModelFile, 0,
                                  DecoderSettings{kDecoderPath}};
    settings.storePath.clear();
    StartProgram("/nonexistent/keywords.dll", std::move(settings));
    const std::string cat = FixtureBytes("cat-224x224.png");
    ASSERT_FALSE(cat.empty());
    tree_.File("外面/电影.avi");
    tree_.File("资料/影片.zip", archive_bytes::Zip({{"2013/电影.avi", "not a film"},
                                                    {"2013/说明.txt", "text"},
                                                    {"docs/report.doc", cat}}));
    tree_.File("资料/坏.zip", std::string("PK\x03\x04", 4) + "not a zip at all");
    Keywords({u"电影"});
    Choose(tree_.root());
  }

  std::string Zip() const { return tree_.Path("资料/影片.zip"); }
  // The path a hit inside the zip is shown by: the zip's and the entry's, joined and parted by
  // the system's separator.
  std::string InZip(std::string entry) const {
    std::replace(entry.begin(), entry.end(), '/', kFolderSeparator);
    return Zip() + kSeparator + entry;
  }

  void Scan(bool archives, bool content = false) {
    Form1->CheckBox_Archives->SetChecked(archives);
    Form1->CheckBox_Content->SetChecked(content);
    Form1->Show();
    Form1->Button_StatScan->Click();
  }
  // The line of the memo that names `path`.
  static int LineOf(const std::string& path) {
    const std::vector<std::u16string> lines = MemoLines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == Hit(path)) return static_cast<int>(i);
    return -1;
  }

  TempTree tree_;
};

TEST_F(WindowArchives, TheBoxStartsUncheckedAndEnabledBesideTheContentBox) {
  EXPECT_EQ(Form1->CheckBox_Archives->Caption(), u"扫描压缩包");
  EXPECT_FALSE(Form1->CheckBox_Archives->Checked());
  EXPECT_TRUE(Form1->CheckBox_Archives->Enabled());
  EXPECT_EQ(Form1->CheckBox_Archives->Parent(), Form1->GroupBox1);
  EXPECT_THAT(Utf16ToUtf8(Form1->CheckBox_Archives->Hint()), HasSubstr("压缩包"));
}

// Unticked, a scan is what it always was; ticked, the names inside the zip are tested as files,
// and with the content check the picture inside is judged too. The broken zip lists nothing.
struct ScanCase {
  const char* name;
  bool archives;
  bool content;
  bool entryHit;
  bool contentHit;
};

class WindowArchivesScan : public WindowArchives, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(WindowArchivesScan, ListsTheEntriesOnlyWithTheBoxTicked) {
  const ScanCase& c = GetParam();
  Scan(c.archives, c.content);
  std::vector<std::u16string> lines = MemoLines();
  const std::u16string contentPrefix = Text("发现可疑内容:" + InZip("docs/report.doc") + " (");
  const auto content = std::find_if(lines.begin(), lines.end(), [&](const std::u16string& line) {
    return line.rfind(contentPrefix, 0) == 0;
  });
  EXPECT_EQ(content != lines.end(), c.contentHit);
  if (content != lines.end()) lines.erase(content);
  std::vector<std::u16string> expected = {Hit(tree_.Path("外面/电影.avi"))};
  if (c.entryHit) expected.push_back(Hit(InZip("2013/电影.avi")));
  EXPECT_THAT(lines, UnorderedElementsAreArray(expected));
  // The hit count is the memo's line count, as ever.
  EXPECT_EQ(Form1->StatusBar1->PanelText(0),
            Status(ScannedFileCount, static_cast<int>(MemoLines().size())));
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowArchivesScan,
                         ::testing::Values(ScanCase{"Unticked", false, false, false, false},
                                           ScanCase{"UntickedWithContent", false, true, false,
                                                    false},
                                           ScanCase{"Ticked", true, false, true, false},
                                           ScanCase{"TickedWithContent", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The box is read when a scan starts: ticked afterwards, it changes the next scan only.
TEST_F(WindowArchives, TickingTheBoxDuringAScanChangesTheNextScan) {
  Form1->Show();
  WhenServed([] {
    Form1->CheckBox_Archives->SetChecked(true);
    return true;
  });
  Form1->Button_StatScan->Click();
  EXPECT_EQ(LineOf(InZip("2013/电影.avi")), -1);
  EXPECT_TRUE(Form1->CheckBox_Archives->Checked());
  Form1->Button_StatScan->Click();
  EXPECT_GE(LineOf(InZip("2013/电影.avi")), 0);
}

// The memo's menu copies the path as shown, and opens the folder that holds the zip, not a
// folder inside it that is nowhere on disk.
TEST_F(WindowArchives, TheMemoCopiesTheShownPathAndOpensTheZipsFolder) {
  Scan(true);
  const int line = LineOf(InZip("2013/电影.avi"));
  ASSERT_GE(line, 0);
  SetClipboardText(u"before");
  Form1->mmo1->ChooseFromContextMenu(line, u"复制路径");
  EXPECT_EQ(ClipboardText(), Text(InZip("2013/电影.avi")));
#ifndef _WIN32
  // (Windows' shell runs its own explorer.exe: see HitActionsTest.)
  AddressRecorder recorder;
  Form1->mmo1->ChooseFromContextMenu(line, u"打开所在文件夹");
  Form1->mmo1->DoubleClickLine(line);
  const std::string opened = "1|" + tree_.Path("资料");
  EXPECT_EQ(recorder.Opened(2), (std::vector<std::string>{opened, opened}));
#endif
}

class WindowArchivesReview : public WindowArchives {
 protected:
  ReviewWindow& OpenReview() {
    Form1->ShowReview();
    EXPECT_TRUE(ServedUntil([] { return Form1->Review->PicturesInViewShown(); }));
    return *Form1->Review;
  }
  static int ItemOf(const ReviewWindow& review, const std::string& path) {
    const std::vector<SessionHit> shown = review.ShownHits();
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i].file.text == Utf8ToUtf16(path)) return static_cast<int>(i);
    return -1;
  }
};

// The entry is listed by its shown path, its name the entry's last part, with the icon of its
// kind; the status bar counts the zip read and the broken one passed over.
TEST_F(WindowArchivesReview, ShowsTheEntrysPathAndTheArchivesCounted) {
  Scan(true);
  ReviewWindow& review = OpenReview();
  const int item = ItemOf(review, InZip("2013/电影.avi"));
  ASSERT_GE(item, 0);
  const SessionHit hit = review.ShownHits()[static_cast<size_t>(item)];
  EXPECT_EQ(review.Grid->ItemCaption(item), u"电影.avi\n关键词");
  EXPECT_EQ(FolderOf(hit.file.text), Text(InZip("2013")));
  ASSERT_TRUE(hit.archive);
  EXPECT_EQ(hit.archive->native, Zip());
  EXPECT_TRUE(review.PictureShown(item));
  EXPECT_FALSE(review.InColour(item));
  EXPECT_FALSE(OneColour(review.Grid->ItemPicture(item))) << "the icon of a film";
  EXPECT_EQ(review.StatusBar->PanelText(1), u"上次扫描未识别图片内容；读取压缩包 1 个，跳过 1 个");
}

TEST_F(WindowArchivesReview, AScanWithoutTheBoxCountsNoArchives) {
  Scan(false);
  ReviewWindow& review = OpenReview();
  EXPECT_EQ(review.Grid->Count(), 1);
  EXPECT_EQ(review.StatusBar->PanelText(1), u"上次扫描未识别图片内容");
}

// 不是 and 移到回收站 are off while a hit inside an archive is chosen, alone or with a file on
// disk, and the line under the grid says why; the others act through the zip on disk.
TEST_F(WindowArchivesReview, AnEntryCanBeOpenedAndCopiedButNotDismissedOrTrashed) {
  Scan(true, true);
  ReviewWindow& review = OpenReview();
  const int entry = ItemOf(review, InZip("docs/report.doc"));
  const int onDisk = ItemOf(review, tree_.Path("外面/电影.avi"));
  ASSERT_GE(entry, 0);
  ASSERT_GE(onDisk, 0);
  struct Selection {
    const char* name;
    std::vector<int> items;
    bool dismiss;
    bool trash;
    const char* because;
  };
  for (const Selection& s : {Selection{"entry", {entry}, false, false, "压缩包"},
                             Selection{"file on disk", {onDisk}, false, true, "关键词"},
                             Selection{"both", {onDisk, entry}, false, false, "压缩包"}}) {
    review.Grid->ClickItem(s.items[0]);
    for (size_t i = 1; i < s.items.size(); ++i) review.Grid->ClickItem(s.items[i], true);
    EXPECT_TRUE(review.OpenFolderButton->Enabled()) << s.name;
    EXPECT_TRUE(review.CopyPathButton->Enabled()) << s.name;
    EXPECT_EQ(review.DismissButton->Enabled(), s.dismiss) << s.name;
    EXPECT_EQ(review.TrashButton->Enabled(), s.trash) << s.name;
    EXPECT_THAT(Utf16ToUtf8(review.MessageLabel->Caption()), HasSubstr(s.because)) << s.name;
  }

  review.Grid->ClickItem(entry);
  SetClipboardText(u"before");
  review.CopyPathButton->Click();
  EXPECT_EQ(ClipboardText(), Text(InZip("docs/report.doc")));
#ifndef _WIN32
  AddressRecorder recorder;
  review.OpenFolderButton->Click();
  EXPECT_EQ(recorder.Opened(1), (std::vector<std::string>{"1|" + tree_.Path("资料")}));
#endif
}

// The report writes the shown path, leaves the size and time it does not know empty, and names
// the zip on disk in a column of its own.
TEST_F(WindowArchivesReview, TheReportNamesTheArchiveOnDisk) {
  Scan(true);
  ReviewWindow& review = OpenReview();
  TempTree data;
  ASSERT_TRUE(review.ExportTo(data.Path("report.csv")));
  std::string text = FileBytes(data.Path("report.csv"));
  if (kReportByteOrderMark) text.erase(0, 3);
  std::vector<std::string> rows;
  for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    rows.push_back(text.substr(at, end - at));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "路径,原因,分数,类别,大小,修改时间,所在压缩包");
  EXPECT_THAT(rows, ::testing::Contains(InZip("2013/电影.avi") + ",关键词,,,,," + Zip()));
  // A file on disk has its size and time, and names no archive.
  const std::string file = tree_.Path("外面/电影.avi") + ",关键词,,,0,";
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const std::string& r) { return r.rfind(file, 0) == 0; });
  ASSERT_NE(row, rows.end());
  EXPECT_THAT(*row, ::testing::EndsWith("Z,"));
}

}  // namespace
}  // namespace quillane
