#include <gmock/gmock.h>

#include <QStringList>
#include <algorithm>

#include "TempTree.h"
#include "WindowFixture.h"

namespace quillane {
namespace {

using ::testing::UnorderedElementsAreArray;

class WindowScan : public WindowTest {
 protected:
  void Choose(const std::string& folder) { Form1->cbb1->ChooseFolder(QString::fromStdString(folder)); }
  void Keywords(std::vector<std::u16string> keywords) {
    Form1->ListBox_WindowsTitleList_Official->SetEntries(std::move(keywords));
  }
  QStringList MemoLines() const { return Form1->mmo1->toPlainText().split('\n', Qt::SkipEmptyParts); }
  static QString Status(int scanned, int found) {
    return QString("共扫描:%1个文件 发现%2个黄毒文件").arg(scanned).arg(found);
  }
  static QString Hit(const std::string& path) { return "发现可疑文件:" + QString::fromStdString(path); }
  QString Label() const { return Form1->ScanLable->text(); }
  // Fills `tree` with `count` text files, chooses it, and posts a click on "扫描" that runs
  // once the program's message loop does.
  void ScanOnceRunning(const TempTree& tree, int count) {
    for (int i = 0; i < count; ++i) tree.File("f" + std::to_string(i) + ".txt");
    Choose(tree.root());
    QTimer::singleShot(0, Form1, [] { Form1->Button_StatScan->click(); });
  }
};

TEST_F(WindowScan, ListsHitsAsFoundAndCountsAcrossScans) {
  TempTree tree;
  for (const char* f : {"電影/a.AVI", "电影.TXT", "x.Jpg", ".txt", "film.avi/b.gif", "a.txt.bak",
                        "notes.doc", ".hidden/電影.mp4"})
    tree.File(f);
  Keywords({u"电影"});
  Choose(tree.root());
  const int before = ScannedFileCount;

  Form1->Button_StatScan->click();
  const QStringList hits{Hit(tree.Path("電影/a.AVI")), Hit(tree.Path("电影.TXT")),
                         Hit(tree.Path(".hidden/電影.mp4"))};
  EXPECT_THAT(MemoLines(), UnorderedElementsAreArray(hits));
  EXPECT_EQ(ScannedFileCount - before, 6);
  EXPECT_EQ(Form1->StatusBar1->PanelText(0), Status(before + 6, 3));
  EXPECT_EQ(Label(), "扫描完成...");

  Form1->Button_StatScan->click();  // the memo is not cleared and the count goes on
  EXPECT_EQ(MemoLines().size(), 6);
  EXPECT_EQ(Form1->StatusBar1->PanelText(0), Status(before + 12, 6));
}

TEST_F(WindowScan, NamesShowAsPlainTextAndEachHitStaysOneLine) {
  TempTree tree;
  tree.File("<b>bold</b>.txt");
  tree.File("two\nlines.txt");
  tree.File("para\xE2\x80\xA9graph.txt");  // U+2029
  Keywords({u""});
  Choose(tree.root());
  const int before = ScannedFileCount;
  QStringList shown;
  WhenServed([&] {
    if (Label().contains("<b>")) shown << Label();
    return false;
  });
  Form1->Button_StatScan->click();

  EXPECT_EQ(Form1->ScanLable->textFormat(), Qt::PlainText);
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.first(), QString::fromStdString(tree.Path("<b>bold</b>.txt")));
  EXPECT_THAT(MemoLines(), UnorderedElementsAreArray(QStringList{
                               Hit(tree.Path("<b>bold</b>.txt")), Hit(tree.Path("two\uFFFDlines.txt")),
                               Hit(tree.Path("para\uFFFDgraph.txt"))}));
  EXPECT_EQ(Form1->StatusBar1->PanelText(0), Status(before + 3, 3));
}

TEST_F(WindowScan, NoFolderOrMissingFolderChangesNothing) {
  const int before = ScannedFileCount;
  for (const std::string& folder : {std::string(), std::string("/nonexistent/folder")}) {
    Choose(folder);
    Form1->Button_StatScan->click();
    EXPECT_EQ(ScannedFileCount, before);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Form1->StatusBar1->PanelText(0), "");
    EXPECT_EQ(Form1->mmo1->toPlainText(), "");
  }
}

TEST_F(WindowScan, StopWindsDownLevelByLevel) {
  TempTree tree;
  for (const char* f : {"sub/1.txt", "sub/2.txt", "sub/3.txt", "top.txt"}) tree.File(f);
  Choose(tree.root());
  const int before = ScannedFileCount;
  QStringList shown;
  bool stopped = false;
  WhenServed([&] {
    if (!Label().isEmpty() && Label() != "扫描完成..." && !shown.contains(Label())) shown << Label();
    if (!stopped && Label().contains("/sub/")) {
      stopped = true;
      Form1->Button_StopScan->click();
    }
    return false;
  });
  Form1->Button_StatScan->click();

  ASSERT_TRUE(stopped);
  // The stopped file and the rest of its folder are left; the parent still meets top.txt.
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const QString& s) { return s.contains("/sub/"); }), 1);
  EXPECT_TRUE(shown.contains(QString::fromStdString(tree.Path("top.txt"))));
  EXPECT_LE(ScannedFileCount - before, 1);
  EXPECT_EQ(Label(), "");
  EXPECT_EQ(StopRequest, "stop");
}

TEST_F(WindowScan, StopWhileIdleIsForgottenByTheNextScan) {
  TempTree tree;
  tree.File("a.txt");
  Choose(tree.root());
  Form1->Button_StopScan->click();
  const int before = ScannedFileCount;
  Form1->Button_StatScan->click();
  EXPECT_EQ(ScannedFileCount - before, 1);
  EXPECT_EQ(StopRequest, "");
}

TEST_F(WindowScan, NestedScanRunsFirstAndClearsAnEarlierStop) {
  TempTree outer, inner;
  for (const char* f : {"o1.txt", "o2.txt", "o3.txt"}) outer.File(f);
  for (const char* f : {"i1.txt", "i2.txt"}) inner.File(f);
  Choose(outer.root());
  const int before = ScannedFileCount;
  bool nested = false;
  int countWhenInnerEnded = -1;
  WhenServed([&] {
    if (nested || !Label().contains("/o")) return false;
    nested = true;
    Form1->Button_StopScan->click();  // forgotten: the inner scan clears it
    Choose(inner.root());
    Form1->Button_StatScan->click();
    countWhenInnerEnded = ScannedFileCount - before;
    return true;
  });
  Form1->Button_StatScan->click();
  EXPECT_EQ(countWhenInnerEnded, 2);  // the outer file under way was not counted yet
  EXPECT_EQ(ScannedFileCount - before, 5);  // the outer scan resumed, not stopped
}

TEST_F(WindowScan, ExitDuringAScanWindsDownThenEndsTheProgram) {
  TempTree tree;
  const int before = ScannedFileCount;
  ScanOnceRunning(tree, 20);
  bool visibleAfterExit = false;
  WhenServed([&] {
    if (ScannedFileCount - before < 3) return false;
    Form1->Button2->click();
    visibleAfterExit = Form1->isVisible() && application_->CommandRunning();
    return true;
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(visibleAfterExit);
  EXPECT_TRUE(application_->Terminated());
  EXPECT_LT(ScannedFileCount - before, 20);
  EXPECT_EQ(Label(), "");
}

TEST_F(WindowScan, CloseBoxDuringAScanLetsItRunToItsEnd) {
  TempTree tree;
  const int before = ScannedFileCount;
  ScanOnceRunning(tree, 10);
  bool closed = false;
  bool shownAfterClose = true;
  WhenServed([&] {
    if (!closed && ScannedFileCount - before >= 2) {
      closed = true;
      Form1->close();
    } else if (closed) {
      shownAfterClose = shownAfterClose && Form1->isVisible();
    }
    return false;
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(shownAfterClose);
  EXPECT_EQ(ScannedFileCount - before, 10);
  EXPECT_FALSE(Form1->isVisible());
}

TEST_F(WindowScan, LinkLoopBadNamesAndSpecialCasesEndAndShowReplacementCharacters) {
  TempTree tree;
  tree.File("a/x.txt");
  tree.Link(tree.root(), "a/loop");
  tree.File("bad\xff/電影.txt");
  Keywords({u"电影"});
  Choose(tree.root());
  const int before = ScannedFileCount;
  Form1->Button_StatScan->click();
  EXPECT_EQ(ScannedFileCount - before, 2);
  EXPECT_THAT(MemoLines(), ::testing::ElementsAre(Hit(tree.root() + "/bad\uFFFD/電影.txt")));
}

}  // namespace
}  // namespace quillane
