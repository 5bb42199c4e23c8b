// The controls the review window adds to the component layer, on whichever back end is built:
// the thumbnail grid, the drop-down list and a form's shortcut.
#include <gtest/gtest.h>

#include <memory>

#include "Application.h"
#include "Button.h"
#include "ComboBox.h"
#include "ThumbnailGrid.h"

namespace quillane {
namespace {

class ReviewControls : public ::testing::Test {
 protected:
  void SetUp() override {
    application_.Initialize();
    application_.CreateForm(form_);
    form_->SetClientSize(400, 300);
  }
  TApplication application_;
  TForm* form_ = nullptr;
};

TEST_F(ReviewControls, AComboBoxTellsOnlyOfTheUsersChoice) {
  auto* box = new TComboBox(form_);
  box->SetBounds(8, 8, 120, 25);
  box->SetItems({u"按分数", u"按名称", u"按日期"});
  int changes = 0;
  box->OnChange = [&] { ++changes; };
  box->SetItemIndex(1);
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_EQ(changes, 0);
  box->Choose(2);
  EXPECT_EQ(box->ItemIndex(), 2);
  EXPECT_EQ(changes, 1);
}

TEST_F(ReviewControls, TheGridShowsItsItemsPicturesAndSelection) {
  constexpr int kSide = 48;
  auto* grid = new TThumbnailGrid(form_, kSide);
  grid->SetBounds(0, 0, 400, 300);
  form_->Show();
  grid->SetItems({u"a.jpg\n关键词", u"b.jpg", u"c.jpg"});
  ASSERT_EQ(grid->Count(), 3);
  EXPECT_EQ(grid->ItemCaption(0), u"a.jpg\n关键词");
  EXPECT_EQ(grid->ItemCaption(2), u"c.jpg");

  // A small red picture sits in the middle of the item's square.
  TPixels red{8, 8, {}};
  for (int p = 0; p < 64; ++p) red.Rgb.insert(red.Rgb.end(), {255, 0, 0});
  grid->SetItemPicture(1, red);
  const TPixels shown = grid->ItemPicture(1);
  ASSERT_EQ(shown.Width, kSide);
  ASSERT_EQ(shown.Height, kSide);
  const auto pixel = [&shown](int x, int y) {
    const uint8_t* at = &shown.Rgb[(static_cast<size_t>(y) * kSide + x) * 3];
    return std::vector<int>{at[0], at[1], at[2]};
  };
  EXPECT_EQ(pixel(kSide / 2, kSide / 2), (std::vector<int>{255, 0, 0}));
  EXPECT_NE(pixel(0, 0), (std::vector<int>{255, 0, 0}));
  // An item without a picture is all the empty square's colour, as around the red one.
  const TPixels empty = grid->ItemPicture(0);
  ASSERT_EQ(empty.Rgb.size(), shown.Rgb.size());
  for (size_t p = 0; p < empty.Rgb.size(); p += 3)
    ASSERT_EQ(std::vector<int>(empty.Rgb.begin() + static_cast<long>(p),
                               empty.Rgb.begin() + static_cast<long>(p) + 3),
              pixel(0, 0))
        << p;

  int selects = 0;
  grid->OnSelect = [&] { ++selects; };
  grid->SetSelected({2});
  EXPECT_EQ(grid->Selected(), (std::vector<int>{2}));
  EXPECT_EQ(selects, 0);
  grid->ClickItem(0);
  EXPECT_EQ(grid->Selected(), (std::vector<int>{0}));
  EXPECT_GT(selects, 0);
  grid->ClickItem(1, true);
  EXPECT_EQ(grid->Selected(), (std::vector<int>{0, 1}));
  EXPECT_EQ(grid->ItemsInView(), (std::vector<int>{0, 1, 2}));
}

// Ctrl+R runs the command of the form it is pressed in, wherever its focus is.
TEST_F(ReviewControls, AShortcutRunsInItsOwnFormOnly) {
  auto* button = new TButton(form_, u"扫描");
  button->SetBounds(8, 8, 75, 25);
  std::unique_ptr<TForm> other(new TForm);
  other->SetClientSize(200, 100);
  int runs = 0;
  form_->SetShortcut(TKey::CtrlR, [&] { ++runs; });
  form_->Show();
  button->SetFocus();
  form_->PressKey(TKey::CtrlR);
  EXPECT_EQ(runs, 1);
  other->Show();
  other->PressKey(TKey::CtrlR);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace quillane
