#include <gmock/gmock.h>

#include <algorithm>

#include "Clipboard.h"
#include "TempTree.h"
#include "Unit_Function.h"
#include "WindowScanFixture.h"

namespace quillane {
namespace {

using ::testing::UnorderedElementsAreArray;

bool Contains(const std::vector<std::u16string>& texts, const std::u16string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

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

// A folder that cannot be walked is named in the label; nothing is counted or listed.
TEST_F(WindowScan, AMissingFolderIsNamedInTheLabelAndNothingIsCounted) {
  TempTree tree;
  tree.File("file.txt");
  const int before = ScannedFileCount;
  for (const std::string& folder : {std::string(), tree.Path("gone"), tree.Path("file.txt")}) {
    Choose(folder);
    Form1->Button_StatScan->Click();
    EXPECT_EQ(Label(), u"文件夹不存在") << folder;
    EXPECT_EQ(ScannedFileCount, before);
    EXPECT_EQ(Form1->StatusBar1->PanelText(0), u"");
    EXPECT_EQ(Form1->mmo1->Text(), u"");
  }
}

// What the box shows is what the scan walks: a typed path is taken as Enter takes it, whether
// the earlier choice still exists or not, and without the double quotes that a file manager's
// "copy as path" puts around it.
TEST_F(WindowScan, APathTypedWithoutEnterIsTheFolderScanned) {
  TempTree tree;
  tree.File("chosen/a.txt");
  tree.File("typed/b.txt");
  Keywords({u""});
  const std::string typed = tree.Path("typed");
  for (const std::string& earlier : {tree.Path("chosen"), tree.Path("gone")}) {
    for (const std::string& text : {typed, '"' + typed + '"'}) {
      Form1->mmo1->SetText(u"");
      Choose(earlier);
      Form1->cbb1->SetText(Text(text));
      Form1->Button_StatScan->Click();
      EXPECT_EQ(MemoLines(), std::vector<std::u16string>{Hit(tree.Path("typed/b.txt"))})
          << earlier << " " << text;
      EXPECT_EQ(Form1->cbb1->Path(), typed);
      EXPECT_EQ(Form1->cbb1->Text(), Text(typed));
      EXPECT_EQ(Form1->ShellTreeView1->Path(), typed);
    }
  }
}

// A typed path that names no folder, quoted or not, is said to be missing, and the folder
// chosen before it is not walked in its place.
TEST_F(WindowScan, ATypedPathNamingNoFolderScansNothing) {
  TempTree tree;
  tree.File("chosen/a.txt");
  tree.File("file.txt");
  Keywords({u""});
  const int before = ScannedFileCount;
  const std::string missing = tree.Path("no such folder");
  for (const std::string& text :
       {missing, '"' + missing + '"', tree.Path("file.txt"), std::string()}) {
    Choose(tree.Path("chosen"));
    Form1->cbb1->SetText(Text(text));
    Form1->Button_StatScan->Click();
    EXPECT_EQ(Label(), u"文件夹不存在") << text;
    EXPECT_EQ(Form1->mmo1->Text(), u"") << text;
    EXPECT_EQ(ScannedFileCount, before) << text;
    EXPECT_NE(Form1->cbb1->Path(), tree.Path("chosen")) << text;
  }
}

// A folder made after the tree read its parent is the one chosen and walked, by Enter or by
// 扫描, not the parent that the tree reads again to find it.
TEST_F(WindowScan, AFolderMadeSinceTheTreeReadItsParentIsTheOneScanned) {
  for (const bool enter : {true, false}) {
    TempTree tree;
    tree.File("parent/old/a.txt");
    Keywords({u""});
    Form1->mmo1->SetText(u"");
    Choose(tree.Path("parent/old"));
    ASSERT_EQ(Form1->ShellTreeView1->Path(), tree.Path("parent/old"));
    tree.File("parent/new/b.txt");
    Form1->cbb1->SetText(Text(tree.Path("parent/new")));
    if (enter) {
      Form1->cbb1->SetFocus();
      Form1->PressKey(TKey::Enter);
    }
    Form1->Button_StatScan->Click();
    EXPECT_EQ(MemoLines(), std::vector<std::u16string>{Hit(tree.Path("parent/new/b.txt"))})
        << enter;
    EXPECT_EQ(Form1->cbb1->Path(), tree.Path("parent/new")) << enter;
    EXPECT_EQ(Form1->cbb1->Text(), Text(tree.Path("parent/new"))) << enter;
  }
}

// A folder renamed in place in the tree stays the chosen one under its new name.
TEST_F(WindowScan, TheChosenFolderFollowsItsRenamingInTheTree) {
  TempTree tree;
  tree.File("old/a.txt");
  Keywords({u""});
  Form1->Show();
  Choose(tree.Path("old"));
  Form1->ShellTreeView1->EditLabel(u"new");
  EXPECT_EQ(Form1->cbb1->Path(), tree.Path("new"));
  EXPECT_EQ(Form1->cbb1->Text(), Text(tree.Path("new")));
  EXPECT_EQ(Form1->ShellTreeView1->Path(), tree.Path("new"));
  Form1->Button_StatScan->Click();
  EXPECT_EQ(MemoLines(), std::vector<std::u16string>{Hit(tree.Path("new/a.txt"))});
}

// A click on the chosen folder chooses it again and opens no box that would rename the real
// folder: renaming is asked for, with F2 or the tree's context menu.
TEST_F(WindowScan, TheChosenFolderIsRenamedOnlyWhenAskedFor) {
  TempTree tree;
  tree.Folder("a");
  Form1->Show();
  Choose(tree.Path("a"));
  TShellTreeView& folders = *Form1->ShellTreeView1;
  folders.SetFocus();
  folders.ClickCurrentFolder();
  // Longer than a double click takes: trees that rename on such a click wait that long first.
  DelayWithMessages(application_->Messages(), 2000);
  EXPECT_FALSE(folders.EditingLabel());
  EXPECT_EQ(Form1->cbb1->Path(), tree.Path("a"));

  Form1->PressKey(TKey::F2);
  EXPECT_TRUE(folders.EditingLabel());
  folders.CancelLabelEdit();
  EXPECT_FALSE(folders.EditingLabel());

  const std::vector<TMenuItem> menu = folders.ContextMenu();
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].Caption, u"重命名");
  EXPECT_TRUE(menu[0].Enabled);
  folders.ChooseFromContextMenu(u"重命名");
  EXPECT_TRUE(folders.EditingLabel());
  folders.CancelLabelEdit();
  EXPECT_EQ(folders.Path(), tree.Path("a"));
  EXPECT_EQ(Form1->cbb1->Path(), tree.Path("a"));
}

// The lines a scan adds cannot be undone: 撤消 would take hits from the memo while the status
// bar still counted them, and 保存结果 would leave them out.
TEST_F(WindowScan, UndoLeavesTheHitLinesOfAScan) {
  TempTree tree;
  tree.File("a.txt");
  Keywords({u""});
  Form1->Show();
  SetClipboardText(u"pasted");
  Form1->mmo1->ChooseFromContextMenu(0, u"粘贴");
  ASSERT_EQ(Form1->mmo1->Text(), u"pasted");
  const auto undo = [] { return Form1->mmo1->ContextMenu(0).front(); };
  ASSERT_EQ(undo().Caption.substr(0, 1), u"撤");
  EXPECT_TRUE(undo().Enabled) << "what the user did can be undone";

  Choose(tree.root());
  Form1->Button_StatScan->Click();
  const std::vector<std::u16string> lines{u"pasted", Hit(tree.Path("a.txt"))};
  ASSERT_EQ(MemoLines(), lines);
  EXPECT_FALSE(undo().Enabled);
  Form1->mmo1->ChooseFromContextMenu(0, undo().Caption);
  EXPECT_EQ(MemoLines(), lines);
}

// However many hits, the newest is in view, with the empty line after it where typing begins.
TEST_F(WindowScan, TheMemoShowsTheNewestHitWithAnEmptyLineAfterIt) {
  TempTree tree;
  for (int i = 0; i < 30; ++i) tree.File("f" + std::to_string(i) + ".txt");
  Keywords({u""});
  Form1->Show();
  Choose(tree.root());
  Form1->Button_StatScan->Click();
  application_->ProcessMessages();
  ASSERT_EQ(Form1->mmo1->LineCount(), 30);
  EXPECT_TRUE(Form1->mmo1->LineInView(29));
  EXPECT_FALSE(Form1->mmo1->LineInView(0));
  EXPECT_TRUE(Form1->mmo1->Text().ends_with(u".txt\n"));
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
    if (!stopped && Shows(kSeparator + "sub" + kSeparator)) {
      stopped = true;
      Form1->Button_StopScan->Click();
    }
    return false;
  });
  Form1->Button_StatScan->Click();

  ASSERT_TRUE(stopped);
  // The stopped file and the rest of its folder are left; the parent still meets top.txt.
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                          [](const std::u16string& s) {
                            return s.find(Text(kSeparator + "sub" + kSeparator)) !=
                                   std::u16string::npos;
                          }),
            1);
  EXPECT_TRUE(Contains(shown, Text(tree.Path("top.txt"))));
  EXPECT_LE(ScannedFileCount - before, 1);
  EXPECT_EQ(Label(), u"");
  EXPECT_EQ(StopRequest, u"stop");
}

// After 停止 no folder is entered: the scan ends at once however large the tree, and no file
// of the folders left shows in the label.
TEST_F(WindowScan, StopEntersNoFurtherFolder) {
  TempTree tree;
  for (const char* f : {"a/1.txt", "b/1.txt", "c/1.txt", "d/1.txt"}) tree.File(f);
  Choose(tree.root());
  const int before = ScannedFileCount;
  std::vector<std::u16string> shown;
  WhenServed([&] {
    if (Label().empty() || Label() == u"扫描完成...") return false;
    if (!Contains(shown, Label())) shown.push_back(Label());
    Form1->Button_StopScan->Click();
    return false;
  });
  Form1->Button_StatScan->Click();
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(ScannedFileCount, before);
  EXPECT_EQ(Label(), u"");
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
    if (nested || !Shows(kSeparator + "o")) return false;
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

}  // namespace
}  // namespace quillane
