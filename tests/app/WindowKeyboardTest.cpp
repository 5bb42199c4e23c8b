/*
 * Drives the main window by key presses alone and checks where the focus, the chosen folder and
 * the scan end up. Keys go in through Form1->PressKey, and results are read back from
 * ActiveControl, the tree, the path box, the memo and the scan's globals. The focus tests compare
 * against a list of controls in Tab order, which closes into a ring.
 */
#include <gmock/gmock.h>

#include "TempTree.h"
#include "WindowFixture.h"

namespace quillane {
namespace {

struct Named {
  TControl* control;
  const char* name;
};

class WindowKeyboard : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Form1->Show();
    application_->ProcessMessages();
  }
  static std::vector<Named> ScanPageChain() {
    // Built afresh on each call, because the pointers belong to the Form1 that SetUp created and
    // die with it in TearDown. The order of the entries is the expected Tab order.
    return {{Form1->Button2, "退出"},
            {Form1->PageControl2, "page tabs"},
            {Form1->ShellTreeView1, "tree"},
            {Form1->mmo1, "memo"},
            {Form1->Button_StatScan, "扫描"},
            {Form1->Button_StopScan, "停止"},
            {Form1->CheckBox_Content, "识别图片内容"},
            {Form1->CheckBox_Archives, "扫描压缩包"},
            {Form1->cbb1, "path box"},
            {Form1->Button1, "更新"},
            {Form1->Button3, "更多"}};
  }
  static const char* NameOf(const std::vector<Named>& chain, const TControl* control) {
    for (const Named& named : chain)
      if (named.control == control) return named.name;
    // A stop at a control missing from the list still gets a printable name, so the comparison
    // fails with a message instead of passing unnoticed.
    return control == nullptr ? "nothing" : "a control off the chain";
  }
  // From each control of `chain`, Tab gives the focus to the next and Shift+Tab back.
  static void ExpectChain(const std::vector<Named>& chain) {
    for (size_t i = 0; i < chain.size(); ++i) {
      const Named& from = chain[i];
      // The modulo closes the ring: with eleven controls, Tab from index 10 must come back to
      // index 0.
      const Named& next = chain[(i + 1) % chain.size()];
      // Focus is set anew each round, so one wrong step does not shift the rounds after it.
      from.control->SetFocus();
      Form1->PressKey(TKey::Tab);
      EXPECT_STREQ(NameOf(chain, Form1->ActiveControl()), next.name) << "Tab from " << from.name;
      Form1->PressKey(TKey::ShiftTab);
      EXPECT_STREQ(NameOf(chain, Form1->ActiveControl()), from.name)
          << "Shift+Tab from " << next.name;
    }
  }
};

TEST_F(WindowKeyboard, TabRunsOneChainOverTheScanPage) { ExpectChain(ScanPageChain()); }

TEST_F(WindowKeyboard, TabRunsOneChainOverTheAboutPageWithoutTheGreyedVersionBox) {
  Form1->PageControl2->SetActivePage(Form1->TabSheet5);
  ExpectChain({{Form1->Button2, "退出"},
               {Form1->PageControl2, "page tabs"},
               {Form1->Button1, "更新"},
               {Form1->Button3, "更多"}});
}

TEST_F(WindowKeyboard, TabFromTheStartReachesEveryControlOfTheScanPage) {
  const std::vector<Named> chain = ScanPageChain();
  std::vector<std::string> reached;
  // No focus is set first, so the starting control is left open and order is not compared. As many
  // presses as controls must name each one once; a repeat would mean another was missed.
  for (size_t i = 0; i < chain.size(); ++i) {
    Form1->PressKey(TKey::Tab);
    reached.push_back(NameOf(chain, Form1->ActiveControl()));
  }
  std::vector<std::string> all;
  for (const Named& named : chain) all.push_back(named.name);
  EXPECT_THAT(reached, ::testing::UnorderedElementsAreArray(all));
}

// Enter presses the focused button, as the system's buttons are pressed.
TEST_F(WindowKeyboard, EnterPressesTheFocusedButton) {
  TempTree tree;
  tree.File("a.txt");
  Form1->cbb1->SetPath(tree.root());
  // The count is a global, so only its growth is checked: one file in the tree, one more counted.
  const int before = ScannedFileCount;
  Form1->Button_StatScan->SetFocus();
  Form1->PressKey(TKey::Enter);
  EXPECT_EQ(ScannedFileCount - before, 1);
  EXPECT_EQ(StopRequest, u"");
  Form1->Button_StopScan->SetFocus();
  Form1->PressKey(TKey::Enter);
  // The stop button sets the request even though the scan has already ended.
  EXPECT_EQ(StopRequest, u"stop");
}

TEST_F(WindowKeyboard, TabInTheMemoMovesTheFocusAndLeavesTheTextAlone) {
  Form1->mmo1->SetText(u"typed");
  Form1->mmo1->SetFocus();
  Form1->PressKey(TKey::Tab);
  EXPECT_EQ(Form1->mmo1->Text(), u"typed");
  EXPECT_EQ(Form1->ActiveControl(), Form1->Button_StatScan);
}

// The folder highlighted in the tree by a key is the chosen one: the box shows it and the
// scan walks it.
TEST_F(WindowKeyboard, AFolderMadeCurrentByKeyIsChosenAndScanned) {
  TempTree tree;
  tree.File("a/hit.txt");
  tree.File("b/hit.txt");
  Form1->ListBox_WindowsTitleList_Official->SetEntries({u""});
  Form1->cbb1->SetPath(tree.Path("a"));
  // The key steps below start from this row, so the tree must have followed the path box.
  ASSERT_EQ(Form1->ShellTreeView1->Path(), tree.Path("a"));
  Form1->ShellTreeView1->SetFocus();

  Form1->PressKey(TKey::Up);  // from the first subfolder to its parent, the row above
  EXPECT_EQ(Form1->ShellTreeView1->Path(), tree.root());
  EXPECT_EQ(Form1->cbb1->Path(), tree.root());
  EXPECT_EQ(Form1->cbb1->Text(), Text(tree.root()));
  Form1->Button_StatScan->Click();
  EXPECT_EQ(Form1->mmo1->LineCount(), 2);

  Form1->PressKey(TKey::Down);
  EXPECT_EQ(Form1->cbb1->Path(), tree.Path("a"));
  Form1->Button_StatScan->Click();
  // The memo keeps the lines of the earlier scan: two from the root plus one from folder a.
  EXPECT_EQ(Form1->mmo1->LineCount(), 3);
}

TEST_F(WindowKeyboard, EveryMoveKeyInTheTreeChoosesTheFolderItHighlights) {
  TempTree tree;
  tree.Folder("a");
  Form1->cbb1->SetPath(tree.Path("a"));
  Form1->ShellTreeView1->SetFocus();
  // The order matters, as each key must leave the current row: Up goes to the parent, Down returns
  // to the subfolder, then End and Home jump to opposite ends.
  for (TKey key : {TKey::Up, TKey::Down, TKey::End, TKey::Home}) {
    const std::string before = Form1->ShellTreeView1->Path();
    Form1->PressKey(key);
    EXPECT_NE(Form1->ShellTreeView1->Path(), before);
    EXPECT_EQ(Form1->cbb1->Path(), Form1->ShellTreeView1->Path());
  }
}

}  // namespace
}  // namespace quillane
