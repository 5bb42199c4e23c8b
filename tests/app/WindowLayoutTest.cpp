/*
 * Measures the shown window's controls and compares their rectangles with fixed design values and
 * with each other. A rectangle is given as left, top, width and height, with the right and bottom
 * edges derived from these. The fixture shows the window and handles its messages first, so the
 * tests read positions after layout.
 */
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
    // The page's size is read from its first control, which is expected to fill it from the
    // corner.
    const TRect box = Form1->PageControl2->ActivePage()->Controls().front()->BoundsRect();
    EXPECT_EQ(box, (TRect{0, 0, 592, 335})) << "page " << page;
  }
  EXPECT_LE(Form1->ScanLable->BoundsRect().Right(), Form1->GroupBox1->ClientWidth());
  EXPECT_LE(Form1->ScanLable->BoundsRect().Bottom(), Form1->GroupBox1->ClientHeight());
}

// The comparisons are strict, so rectangles that only share an edge do not overlap. A box from 75
// to 109 and one starting at 115 fail the test 115 < 109 and count as apart.
bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

// The check boxes sit in the free column under 停止, one under the other, clear of every other
// control.
TEST_F(WindowLayout, TheCheckBoxesLieUnderStopClearOfTheOthers) {
  EXPECT_EQ(Form1->Button_StopScan->BoundsRect(), (TRect{511, 44, 75, 25}));
  struct Placed {
    const TCheckBox* box;
    TRect bounds;
  };
  for (const Placed& placed : {Placed{Form1->CheckBox_Content, {511, 75, 75, 34}},
                               Placed{Form1->CheckBox_Archives, {511, 115, 75, 34}}}) {
    const TRect box = placed.box->BoundsRect();
    const std::string name = Utf16ToUtf8(placed.box->Caption());
    EXPECT_EQ(box, placed.bounds) << name;
    EXPECT_LE(box.Right(), Form1->GroupBox1->ClientWidth()) << name;
    EXPECT_LE(box.Bottom(), Form1->mmo1->BoundsRect().Bottom()) << name;
    for (const TControl* other : Form1->GroupBox1->Controls()) {
      // A box would overlap itself, so it is skipped; the other check box is still compared.
      if (other == placed.box) continue;
      EXPECT_FALSE(Overlap(box, other->BoundsRect()))
          << name << " and " << Utf16ToUtf8(other->Caption());
    }
  }
}

TEST_F(WindowLayout, StatusPanelsLieWhollyInsideTheBar) {
  const TRect bar = Form1->StatusBar1->BoundsRect();
  EXPECT_EQ(bar, (TRect{0, 506, 600, 19}));
  // Panel bounds are relative to the bar, not the window: the first starts at 0 although the bar's
  // top is at 506.
  const TRect first = Form1->StatusBar1->PanelBounds(0);
  const TRect last = Form1->StatusBar1->PanelBounds(1);
  EXPECT_EQ(first.Left, 0);
  EXPECT_EQ(first.Width, 300);
  // With the first panel 300 wide from 0, the last may start at 300 or later, so a gap is allowed
  // but no overlap.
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
