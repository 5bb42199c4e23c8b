#include <gmock/gmock.h>

#include <algorithm>

#include "TempTree.h"
#include "WindowFixture.h"

namespace quillane {
namespace {

using ::testing::UnorderedElementsAreArray;

bool Contains(const std::vector<std::u16string>& texts, const std::u16string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class WindowScan : public WindowTest {
 protected:
  void Choose(const std::string& folder) { Form1->cbb1->SetPath(folder); }
  void Keywords(std::vector<std::u16string> keywords) {
    Form1->ListBox_WindowsTitleList_Official->SetEntries(std::move(keywords));
  }
  static std::u16string Status(int scanned, int found) {
    return Text("共扫描:" + std::to_string(scanned) + "个文件 发现" + std::to_string(found) +
                "个黄毒文件");
  }
  static std::u16string Hit(const std::string& path) { return Text("发现可疑文件:" + path); }
  static std::u16string Label() { return Form1->ScanLable->Caption(); }
  static bool Shows(const std::string& text) {
    return Label().find(Text(text)) != std::u16string::npos;
  }
  // Fills `tree` with `count` text files, chooses it, and posts a click on "扫描" that runs
  // once the program's message loop does.
  void ScanOnceRunning(const TempTree& tree, int count) {
    for (int i = 0; i < count; ++i) tree.File("f" + std::to_string(i) + ".txt");
    Choose(tree.root());
    Form1->PostCall([] { Form1->Button_StatScan->Click(); });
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

  Form1->Button_StatScan->Click();
  const std::vector<std::u16string> hits{Hit(tree.Path("電影/a.AVI")), Hit(tree.Path("电影.TXT")),
                                         Hit(tree.Path(".hidden/電影.mp4"))};
  EXPECT_THAT(MemoLines(), UnorderedElementsAreArray(hits));
  EXPECT_EQ(ScannedFileCount - before, 6);
  EXPECT_EQ(Form1->StatusBar1->PanelText(0), Status(before + 6, 3));
  EXPECT_EQ(Label(), u"扫描完成...");

  Form1->Button_StatScan->Click();  // the memo is not cleared and the count goes on
  EXPECT_EQ(MemoLines().size(), 6);
  EXPECT_EQ(Form1->StatusBar1->PanelText(0), Status(before + 12, 6));
}

// Names holding what the memo would take as the end of a line or block: each hit must stay
// one memo line, or the hit count would be thrown off.
TEST_F(WindowScan, NamesShowAsPlainTextAndEachHitStaysOneLine) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"<b>bold</b>.txt", "<b>bold</b>.txt"},
      {"two\nlines.txt", "two\uFFFDlines.txt"},
      {"carriage\rreturn.txt", "carriage\uFFFDreturn.txt"},
      {"line\xE2\x80\xA8separator.txt", "line\uFFFDseparator.txt"},  // U+2028
      {"para\xE2\x80\xA9graph.txt", "para\uFFFDgraph.txt"},          // U+2029
      {"frame\xEF\xB7\x90start.txt", "frame\uFFFDstart.txt"},        // U+FDD0
      {"frame\xEF\xB7\x91"
       "end.txt",
       "frame\uFFFDend.txt"},                      // U+FDD1
      {"vertical\vtab.txt", "vertical\vtab.txt"},  // not a break: kept
  };
  TempTree tree;
  std::vector<std::u16string> hits;
  for (const Case& c : cases) {
    tree.File(c.name);
    hits.push_back(Hit(tree.Path(c.shown)));
  }
  Keywords({u""});
  Choose(tree.root());
  const int before = ScannedFileCount;
  std::vector<std::u16string> shown;
  WhenServed([&] {
    if (Shows("<b>")) shown.push_back(Label());
    return false;
  });
  Form1->Button_StatScan->Click();

  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), Text(tree.Path("<b>bold</b>.txt")));
  EXPECT_THAT(MemoLines(), UnorderedElementsAreArray(hits));
  const int count = static_cast<int>(std::size(cases));
  EXPECT_EQ(Form1->StatusBar1->PanelText(0), Status(before + count, count));
}

TEST_F(WindowScan, NoFolderOrMissingFolderChangesNothing) {
  const int before = ScannedFileCount;
  for (const std::string& folder : {std::string(), std::string("/nonexistent/folder")}) {
    Choose(folder);
    Form1->Button_StatScan->Click();
    EXPECT_EQ(ScannedFileCount, before);
    EXPECT_EQ(Label(), u"");
    EXPECT_EQ(Form1->StatusBar1->PanelText(0), u"");
    EXPECT_EQ(Form1->mmo1->Text(), u"");
  }
}

TEST_F(WindowScan, StopWindsDownLevelByLevel) {
  TempTree tree;
  for (const char* f : {"sub/1.txt", "sub/2.txt", "sub/3.txt", "top.txt"}) tree.File(f);
  Choose(tree.root());
  const int before = ScannedFileCount;
  std::vector<std::u16string> shown;
  bool stopped = false;
  WhenServed([&] {
    if (!Label().empty() && Label() != u"扫描完成..." && !Contains(shown, Label()))
      shown.push_back(Label());
    if (!stopped && Shows("/sub/")) {
      stopped = true;
      Form1->Button_StopScan->Click();
    }
    return false;
  });
  Form1->Button_StatScan->Click();

  ASSERT_TRUE(stopped);
  // The stopped file and the rest of its folder are left; the parent still meets top.txt.
  EXPECT_EQ(std::count_if(
                shown.begin(), shown.end(),
                [](const std::u16string& s) { return s.find(u"/sub/") != std::u16string::npos; }),
            1);
  EXPECT_TRUE(Contains(shown, Text(tree.Path("top.txt"))));
  EXPECT_LE(ScannedFileCount - before, 1);
  EXPECT_EQ(Label(), u"");
  EXPECT_EQ(StopRequest, u"stop");
}

TEST_F(WindowScan, StopWhileIdleIsForgottenByTheNextScan) {
  TempTree tree;
  tree.File("a.txt");
  Choose(tree.root());
  Form1->Button_StopScan->Click();
  const int before = ScannedFileCount;
  Form1->Button_StatScan->Click();
  EXPECT_EQ(ScannedFileCount - before, 1);
  EXPECT_EQ(StopRequest, u"");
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
    if (nested || !Shows("/o")) return false;
    nested = true;
    Form1->Button_StopScan->Click();  // forgotten: the inner scan clears it
    Choose(inner.root());
    Form1->Button_StatScan->Click();
    countWhenInnerEnded = ScannedFileCount - before;
    return true;
  });
  Form1->Button_StatScan->Click();
  EXPECT_EQ(countWhenInnerEnded, 2);        // the outer file under way was not counted yet
  EXPECT_EQ(ScannedFileCount - before, 5);  // the outer scan resumed, not stopped
}

TEST_F(WindowScan, ExitDuringAScanWindsDownThenEndsTheProgram) {
  TempTree tree;
  const int before = ScannedFileCount;
  ScanOnceRunning(tree, 20);
  bool visibleAfterExit = false;
  WhenServed([&] {
    if (ScannedFileCount - before < 3) return false;
    Form1->Button2->Click();
    visibleAfterExit = Form1->Visible() && application_->CommandRunning();
    return true;
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(visibleAfterExit);
  EXPECT_TRUE(application_->Terminated());
  EXPECT_LT(ScannedFileCount - before, 20);
  EXPECT_EQ(Label(), u"");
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
      Form1->Close();
    } else if (closed) {
      shownAfterClose = shownAfterClose && Form1->Visible();
    }
    return false;
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(shownAfterClose);
  EXPECT_EQ(ScannedFileCount - before, 10);
  EXPECT_FALSE(Form1->Visible());
}

TEST_F(WindowScan, LinkLoopBadNamesAndSpecialCasesEndAndShowReplacementCharacters) {
  TempTree tree;
  tree.File("a/x.txt");
  tree.Link(tree.root(), "a/loop");
  tree.File("bad\xff/電影.txt");
  Keywords({u"电影"});
  Choose(tree.root());
  const int before = ScannedFileCount;
  Form1->Button_StatScan->Click();
  EXPECT_EQ(ScannedFileCount - before, 2);
  EXPECT_THAT(MemoLines(), ::testing::ElementsAre(Hit(tree.root() + "/bad\uFFFD/電影.txt")));
}

}  // namespace
}  // namespace quillane
