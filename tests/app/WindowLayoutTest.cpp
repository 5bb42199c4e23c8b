#include <gtest/gtest.h>

#include "WindowFixture.h"

namespace quillane {
namespace {

class WindowLayout : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Form1->Show();
    application_->ProcessMessages();
  }
};

// The pages have the size the window was designed with, whatever the toolkit's tabs take, so
// the controls placed on them fit.
TEST_F(WindowLayout, PagesHaveTheirDesignedSizeAndTheScanLabelFitsItsBox) {
  for (int page = 0; page < 2; ++page) {
    Form1->PageControl2->SetActivePage(Form1->PageControl2->Pages(page));
    application_->ProcessMessages();
    const TRect box = Form1->PageControl2->ActivePage()->Controls().front()->BoundsRect();
    EXPECT_EQ(box, (TRect{0, 0, 592, 335})) << "page " << page;
  }
  EXPECT_LE(Form1->ScanLable->BoundsRect().Right(), Form1->GroupBox1->ClientWidth());
  EXPECT_LE(Form1->ScanLable->BoundsRect().Bottom(), Form1->GroupBox1->ClientHeight());
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

// The content check's box sits in the free column under 停止, clear of every other control.
TEST_F(WindowLayout, TheContentBoxLiesUnderStopClearOfTheOthers) {
  const TRect box = Form1->CheckBox_Content->BoundsRect();
  EXPECT_EQ(box, (TRect{511, 75, 75, 34}));
  EXPECT_EQ(Form1->Button_StopScan->BoundsRect(), (TRect{511, 44, 75, 25}));
  EXPECT_LE(box.Right(), Form1->GroupBox1->ClientWidth());
  for (const TControl* other : Form1->GroupBox1->Controls()) {
    if (other == Form1->CheckBox_Content) continue;
    EXPECT_FALSE(Overlap(box, other->BoundsRect())) << Utf16ToUtf8(other->Caption());
  }
}

TEST_F(WindowLayout, StatusPanelsLieWhollyInsideTheBar) {
  const TRect bar = Form1->StatusBar1->BoundsRect();
  EXPECT_EQ(bar, (TRect{0, 506, 600, 19}));
  const TRect first = Form1->StatusBar1->PanelBounds(0);
  const TRect last = Form1->StatusBar1->PanelBounds(1);
  EXPECT_EQ(first.Left, 0);
  EXPECT_EQ(first.Width, 300);
  EXPECT_GT(last.Left, first.Right() - 1);
  EXPECT_EQ(last.Right(), bar.Width);
  for (const TRect& panel : {first, last}) {
    EXPECT_GE(panel.Top, 0);
    EXPECT_LE(panel.Bottom(), bar.Height);
  }
}

TEST_F(WindowLayout, TreeShowsNoLinesAtTheRoot) { EXPECT_FALSE(Form1->ShellTreeView1->ShowRoot()); }

}  // namespace
}  // namespace quillane
