// What only the Qt back end can show: how its widgets draw and take text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <QLabel>

#include "Application.h"
#include "Label.h"
#include "NativeControl.h"
#include "StatusBar.h"

namespace quillane {
namespace {

class QtControls : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    application_.Initialize();
    application_.CreateForm(form_);
    form_->SetClientSize(600, 100);
  }
  TApplication application_;
  TForm* form_ = nullptr;
};

// Each panel is sunk into the bar: its top and bottom edges are drawn, not lost in the
// bar's own colour.
TEST_F(QtControls, StatusPanelsShowTheirTopAndBottomEdges) {
  auto* bar = new TStatusBar(form_, 300);
  bar->SetBounds(0, 0, 600, 19);
  form_->Show();
  application_.ProcessMessages();
  const QImage image = WidgetOf<QWidget>(*bar)->grab().toImage();
  for (int index = 0; index < 2; ++index) {
    const TRect panel = bar->PanelBounds(index);
    const int x = panel.Left + panel.Width / 2;
    const QRgb inside = image.pixel(x, panel.Top + panel.Height / 2);
    EXPECT_NE(image.pixel(x, panel.Top), inside) << "top edge of panel " << index;
    EXPECT_NE(image.pixel(x, panel.Bottom() - 1), inside) << "bottom edge of panel " << index;
  }
}

TEST_F(QtControls, LabelsShowTheirCaptionAsPlainText) {
  auto* label = new TLabel(form_, u"<b>bold</b>");
  EXPECT_EQ(WidgetOf<QLabel>(*label)->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->Caption(), u"<b>bold</b>");
}

}  // namespace
}  // namespace quillane
