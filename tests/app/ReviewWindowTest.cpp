// The review window, driven as a user drives it, over a scan with the content check: an
// ordinary picture renamed report.doc (a content hit from threshold 0 on), the same picture as
// pets/cat.jpg (a keyword hit), a broken picture the check skips and a text file it passes over.
#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "Clipboard.h"
#include "ContentTexts.h"
#include "FileProbe.h"
#include "HitReport.h"
#include "Question.h"
#include "ResultsStore.h"
#include "ReviewList.h"
#include "Sha256.h"
#include "TrashRestore.h"
#include "WindowScanFixture.h"

namespace quillane {
namespace {

using ::testing::HasSubstr;

std::string FixtureBytes(const std::string& name) {
  std::ifstream file(std::string(kContentFixtures) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(std::filesystem::path(Utf8ToUtf16(path)), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool Grey(const TPixels& picture) {
  for (size_t p = 0; p + 2 < picture.Rgb.size(); p += 3)
    if (picture.Rgb[p] != picture.Rgb[p + 1] || picture.Rgb[p] != picture.Rgb[p + 2]) return false;
  return true;
}

// Serves the window until `done` holds; a minute at most, so that a fault fails the test
// rather than hangs it.
bool ServedUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class ReviewWindowTest : public WindowScan {
 protected:
  void SetUp() override { ScanWithStore(data_.Path("results.sqlite")); }
  // Scans the tree with the content check, its results store at `storePath` (none if empty).
  void ScanWithStore(const std::string& storePath) {
    ContentCheckSettings settings{kContentModelFile, kContentMidModelFile, 0,
                                  DecoderSettings{kDecoderPath}};
    settings.storePath = storePath;
    StartProgram("/nonexistent/keywords.dll", std::move(settings));
    cat_ = FixtureBytes("cat-224x224.png");
    ASSERT_FALSE(cat_.empty());
    tree_.File("docs/report.doc", cat_);
    tree_.File("pets/cat.jpg", cat_);
    tree_.File("docs/broken.doc", std::string("\x89PNG\r\n\x1a\n", 8) + "not a picture");
    tree_.File("docs/notes.txt", "text");
    Keywords({u"cat"});
    Choose(tree_.root());
    Form1->CheckBox_Content->SetChecked(true);
    Form1->Show();
    Form1->Button_StatScan->Click();
    ASSERT_EQ(Form1->mmo1->LineCount(), 2);
  }

  ReviewWindow& OpenReview() {
    Form1->ShowReview();
    EXPECT_TRUE(ServedUntil([] { return Form1->Review->PicturesInViewShown(); }));
    return *Form1->Review;
  }

  // The grid's item of the file at `relative`.
  static int ItemOf(const ReviewWindow& review, const std::string& relative, const TempTree& tree) {
    const std::vector<SessionHit> shown = review.ShownHits();
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i].file.native == tree.Path(relative)) return static_cast<int>(i);
    return -1;
  }

  TempTree tree_;
  TempTree data_;
  std::string cat_;
};

// Each way in opens the window; the main window's memo menu keeps its own items before.
TEST_F(ReviewWindowTest, OpensFromTheMemoMenuAndWithCtrlR) {
  const std::vector<TMenuItem> menu = Form1->mmo1->ContextMenu(0);
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.back().Caption, u"查看结果...");
  EXPECT_TRUE(menu.back().Enabled);
  struct Way {
    const char* name;
    std::function<void()> open;
  };
  for (const Way& way : {Way{"menu", [] { Form1->mmo1->ChooseFromContextMenu(0, u"查看结果..."); }},
                         Way{"Ctrl+R", [] { Form1->PressKey(TKey::CtrlR); }}}) {
    if (Form1->Review) Form1->Review->Close();
    way.open();
    ASSERT_TRUE(Form1->Review) << way.name;
    EXPECT_TRUE(Form1->Review->Visible()) << way.name;
    EXPECT_EQ(Form1->Review->Caption(), u"查看结果") << way.name;
    EXPECT_EQ(Form1->Review->Grid->Count(), 2) << way.name;
  }
}

// Both hits are listed, the content hit with the score and class its memo line gives, the
// keyword hit (a picture, judged too) with its own, and the content check's counts of the scan
// stand in the status bar.
TEST_F(ReviewWindowTest, AHitAppearsWithItsScoreAndTheScansCounts) {
  ReviewWindow& review = OpenReview();
  const int content = ItemOf(review, "docs/report.doc", tree_);
  const int keyword = ItemOf(review, "pets/cat.jpg", tree_);
  ASSERT_GE(content, 0);
  ASSERT_GE(keyword, 0);
  const SessionHit hit = review.ShownHits()[static_cast<size_t>(content)];
  ASSERT_TRUE(hit.verdict);
  std::string memoLine;
  for (const std::u16string& line : MemoLines())
    if (line.find(u"report.doc") != std::u16string::npos) memoLine = Utf16ToUtf8(line);
  EXPECT_THAT(memoLine, HasSubstr(ContentHitNote(*hit.verdict)));
  const std::string caption = Utf16ToUtf8(review.Grid->ItemCaption(content));
  EXPECT_THAT(caption, ::testing::StartsWith("report.doc\n内容 "));
  // The percentage and the class, as the memo line has them.
  const std::string percent = caption.substr(caption.find(' ') + 1);
  EXPECT_THAT(memoLine, HasSubstr(percent.substr(percent.find(' ') + 1) + " " +
                                  percent.substr(0, percent.find(' '))));
  const SessionHit cat = review.ShownHits()[static_cast<size_t>(keyword)];
  ASSERT_TRUE(HitScore(cat));
  EXPECT_EQ(review.Grid->ItemCaption(keyword), HitCaption(cat));
  EXPECT_THAT(Utf16ToUtf8(HitCaption(cat)), ::testing::StartsWith("cat.jpg\n关键词 "));
  EXPECT_EQ(hit.size, cat_.size());
  EXPECT_EQ(review.StatusBar->PanelText(0), u"显示 2 个，共 2 个结果");
  EXPECT_EQ(review.StatusBar->PanelText(1), u"识别图片和视频 2 个，跳过 1 个");
}

// Every thumbnail is grey and blurred until chosen; the chosen one alone is in colour, and
// only until another is chosen.
TEST_F(ReviewWindowTest, ThumbnailsAreVeiledUntilOneIsChosen) {
  ReviewWindow& review = OpenReview();
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(Grey(review.Grid->ItemPicture(i))) << i;
    EXPECT_FALSE(review.InColour(i)) << i;
  }
  for (int chosen : {0, 1, 0}) {
    review.Grid->ClickItem(chosen);
    ASSERT_TRUE(ServedUntil([&] { return review.InColour(chosen); })) << chosen;
    EXPECT_FALSE(Grey(review.Grid->ItemPicture(chosen))) << chosen;
    EXPECT_TRUE(Grey(review.Grid->ItemPicture(1 - chosen))) << chosen;
    EXPECT_FALSE(review.InColour(1 - chosen)) << chosen;
  }
}

// 显示全部 shows everything in colour only after the user says yes.
TEST_F(ReviewWindowTest, ShowAllAsksFirst) {
  ReviewWindow& review = OpenReview();
  std::u16string asked;
  AnswerNextQuestion(false, [&asked](std::u16string text) { asked = std::move(text); });
  review.ShowAllButton->Click();
  EXPECT_THAT(Utf16ToUtf8(asked), HasSubstr("显示全部"));
  EXPECT_TRUE(Grey(review.Grid->ItemPicture(0)));
  EXPECT_TRUE(Grey(review.Grid->ItemPicture(1)));

  AnswerNextQuestion(true);
  review.ShowAllButton->Click();
  EXPECT_FALSE(Grey(review.Grid->ItemPicture(0)));
  EXPECT_FALSE(Grey(review.Grid->ItemPicture(1)));
  // Veiled again at a click, without a question.
  EXPECT_EQ(review.ShowAllButton->Caption(), u"全部模糊");
  review.ShowAllButton->Click();
  EXPECT_TRUE(Grey(review.Grid->ItemPicture(0)));
  EXPECT_EQ(review.ShowAllButton->Caption(), u"显示全部");
}

// 不是 is for content hits: a keyword hit cannot be dismissed. A dismissed content hit leaves
// the list, is recorded in the store, and the next scan does not list it.
TEST_F(ReviewWindowTest, DismissRemovesAContentHitAndARescanDoesNotListIt) {
  ReviewWindow& review = OpenReview();
  review.Grid->ClickItem(ItemOf(review, "pets/cat.jpg", tree_));
  EXPECT_FALSE(review.DismissButton->Enabled());
  EXPECT_THAT(Utf16ToUtf8(review.MessageLabel->Caption()), HasSubstr("关键词"));

  review.Grid->ClickItem(ItemOf(review, "docs/report.doc", tree_));
  ASSERT_TRUE(review.DismissButton->Enabled());
  EXPECT_EQ(review.MessageLabel->Caption(), u"");
  review.DismissButton->Click();
  ASSERT_EQ(review.ShownHits().size(), 1u);
  EXPECT_EQ(review.ShownHits()[0].file.native, tree_.Path("pets/cat.jpg"));
  {
    std::string problem;
    const auto store = ResultsStore::Open(data_.Path("results.sqlite"), problem);
    ASSERT_TRUE(store) << problem;
    const std::optional<Sha256Digest> content =
        Sha256OfFile(ReadableFile(tree_.Path("docs/report.doc")));
    ASSERT_TRUE(content);
    EXPECT_TRUE(store->IsDismissed(*content));
  }

  const size_t before = MemoLines().size();
  Form1->Button_StatScan->Click();
  const std::vector<std::u16string> lines = MemoLines();
  const std::vector<std::u16string> rescan(lines.begin() + static_cast<long>(before), lines.end());
  ASSERT_EQ(rescan.size(), 1u);
  EXPECT_THAT(rescan, ::testing::Not(::testing::Contains(
                          ::testing::ResultOf(Utf16ToUtf8, HasSubstr("report.doc")))));
  ASSERT_TRUE(
      ServedUntil([&] { return review.ShownHits().size() == 1 && review.Grid->Count() == 1; }));
  EXPECT_EQ(review.ShownHits()[0].reason, HitReason::Keyword);
}

// Without a store, 不是 says so in its line and the hit stays.
class ReviewWindowWithoutStore : public ReviewWindowTest {
 protected:
  void SetUp() override { ScanWithStore(""); }
};

TEST_F(ReviewWindowWithoutStore, DismissSaysSoAndLeavesTheHit) {
  ReviewWindow& review = OpenReview();
  review.Grid->ClickItem(ItemOf(review, "docs/report.doc", tree_));
  ASSERT_TRUE(review.DismissButton->Enabled());
  review.DismissButton->Click();
  EXPECT_THAT(Utf16ToUtf8(review.MessageLabel->Caption()), HasSubstr("无法打开结果库"));
  EXPECT_EQ(review.ShownHits().size(), 2u);
  EXPECT_GE(ItemOf(review, "docs/report.doc", tree_), 0);
}

// 移到回收站 asks, naming the count, and moves the file to the trash, from which it can be put
// back; answered no, it leaves everything as it was.
TEST_F(ReviewWindowTest, TrashMovesTheFileToTheTrashAfterAsking) {
#ifndef _WIN32
  const char* data = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> saved = data ? std::optional<std::string>(data) : std::nullopt;
  setenv("XDG_DATA_HOME", tree_.Path("data").c_str(), 1);
#endif
  ReviewWindow& review = OpenReview();
  const std::string file = tree_.Path("pets/cat.jpg");
  for (const bool yes : {false, true}) {
    review.Grid->ClickItem(ItemOf(review, "pets/cat.jpg", tree_));
    std::u16string asked;
    AnswerNextQuestion(yes, [&asked](std::u16string text) { asked = std::move(text); });
    review.TrashButton->Click();
    EXPECT_THAT(Utf16ToUtf8(asked), HasSubstr("1 个文件")) << yes;
    EXPECT_EQ(ProbeFile(file).regularFile, !yes) << yes;
    EXPECT_EQ(ItemOf(review, "pets/cat.jpg", tree_) >= 0, !yes) << yes;
  }
  EXPECT_EQ(review.ShownHits().size(), 1u);
  // Put back from the trash, as the user would.
  ASSERT_TRUE(RestoreFromTrash(file));
  EXPECT_EQ(FileBytes(file), cat_);
#ifndef _WIN32
  if (saved)
    setenv("XDG_DATA_HOME", saved->c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
#endif
}

// The report holds every hit, with the byte-order mark on Windows.
TEST_F(ReviewWindowTest, ExportWritesEveryHit) {
  ReviewWindow& review = OpenReview();
  const std::string path = data_.Path("报告.csv");
  ASSERT_TRUE(review.ExportTo(path));
  const std::string bytes = FileBytes(path);
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(bytes.rfind(bom, 0) == 0, kReportByteOrderMark);
  const std::string text = bytes.substr(kReportByteOrderMark ? bom.size() : 0);
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "路径,原因,分数,类别,大小,修改时间,所在压缩包");
  const SessionHit content =
      review.ShownHits()[static_cast<size_t>(ItemOf(review, "docs/report.doc", tree_))];
  char score[16];
  std::snprintf(score, sizeof score, "%.4f",
                static_cast<double>(ExplicitScore(content.verdict->scores)));
  // Sorted by score: the content hit first.
  EXPECT_EQ(lines[1], tree_.Path("docs/report.doc") + ",内容," + score + "," +
                          std::string(HitClass(content)) + "," + std::to_string(cat_.size()) + "," +
                          IsoTime(content.modifiedNanoseconds) + ",");
  const SessionHit cat =
      review.ShownHits()[static_cast<size_t>(ItemOf(review, "pets/cat.jpg", tree_))];
  std::snprintf(score, sizeof score, "%.4f", static_cast<double>(*HitScore(cat)));
  EXPECT_THAT(lines[2], ::testing::StartsWith(tree_.Path("pets/cat.jpg") + ",关键词," + score +
                                              "," + std::string(HitClass(cat)) + "," +
                                              std::to_string(cat_.size()) + ","));
}

// The lists of orders and filters rearrange the grid.
TEST_F(ReviewWindowTest, TheFilterAndTheOrderRearrangeTheGrid) {
  ReviewWindow& review = OpenReview();
  struct Case {
    int sort;
    int filter;
    std::vector<const char*> names;
  };
  for (const Case& c : {Case{1, 0, {"pets/cat.jpg", "docs/report.doc"}},
                        Case{0, 0, {"docs/report.doc", "pets/cat.jpg"}},
                        Case{0, 1, {"pets/cat.jpg"}}, Case{1, 2, {"docs/report.doc"}}}) {
    review.SortBox->Choose(c.sort);
    review.FilterBox->Choose(c.filter);
    std::vector<std::string> shown;
    for (const SessionHit& hit : review.ShownHits()) shown.push_back(hit.file.native);
    std::vector<std::string> expected;
    for (const char* name : c.names) expected.push_back(tree_.Path(name));
    EXPECT_EQ(shown, expected) << c.sort << " " << c.filter;
    EXPECT_EQ(review.Grid->Count(), static_cast<int>(expected.size()));
  }
}

// A button pressed after a scan changed the list, before the window caught up, acts on the
// files chosen, wherever they are now listed.
TEST_F(ReviewWindowTest, AButtonActsOnTheChosenFileAfterTheListChanged) {
  ReviewWindow& review = OpenReview();
  review.FilterBox->Choose(1);  // the keyword hits: cat.jpg alone, item 0
  review.Grid->ClickItem(0);
  ASSERT_EQ(review.ShownHits()[0].file.native, tree_.Path("pets/cat.jpg"));
  // As a scan would: another keyword hit found before it.
  const std::string other = tree_.Path("docs/notes.txt");
  Form1->Session.StartScan(false);
  Form1->Session.Add({other, Utf8ToUtf16(other)}, HitReason::Keyword);
  Form1->Session.Add({tree_.Path("pets/cat.jpg"), Utf8ToUtf16(tree_.Path("pets/cat.jpg"))},
                     HitReason::Keyword);
  SetClipboardText(u"before");
  review.CopyPathButton->Click();
  EXPECT_EQ(ClipboardText(), Utf8ToUtf16(tree_.Path("pets/cat.jpg")));
}

// A new scan starts a new list; the window, left open, follows it.
TEST_F(ReviewWindowTest, ANewScanStartsANewList) {
  ReviewWindow& review = OpenReview();
  Form1->CheckBox_Content->SetChecked(false);
  Form1->Button_StatScan->Click();
  ASSERT_TRUE(ServedUntil([&] { return review.Grid->Count() == 1; }));
  EXPECT_EQ(review.ShownHits()[0].reason, HitReason::Keyword);
  EXPECT_EQ(review.StatusBar->PanelText(1), u"上次扫描未识别图片内容");
}

// A thousand hits: thumbnails are made for the items in view only, and for the others once they
// are scrolled into view.
using ReviewWindowOfManyHits = WindowScan;

TEST_F(ReviewWindowOfManyHits, MakesThumbnailsOnlyForTheItemsInView) {
  TempTree tree;
  const std::string picture = FixtureBytes("grub-homeworld-240x180.png");
  constexpr int kHits = 1000;
  for (int i = 0; i < kHits; ++i) {
    const std::string path = tree.Path("many/picture" + std::to_string(i) + ".jpg");
    tree.File("many/picture" + std::to_string(i) + ".jpg", picture);
    Form1->Session.Add({path, Utf8ToUtf16(path)}, HitReason::Keyword);
  }
  Form1->ShowReview();
  ReviewWindow& review = *Form1->Review;
  ASSERT_EQ(review.Grid->Count(), kHits);
  ASSERT_TRUE(ServedUntil([&] { return review.PicturesInViewShown(); }));
  const std::vector<int> inView = review.Grid->ItemsInView();
  ASSERT_FALSE(inView.empty());
  EXPECT_LT(inView.back(), kHits / 2);
  for (int i = 0; i < kHits; ++i)
    EXPECT_EQ(review.PictureShown(i), std::binary_search(inView.begin(), inView.end(), i)) << i;
  review.Grid->ScrollTo(kHits - 1);
  EXPECT_TRUE(ServedUntil([&] { return review.PictureShown(kHits - 1); }));
}

}  // namespace
}  // namespace quillane
