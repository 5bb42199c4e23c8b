// What only the Qt back end can show: how its widgets draw and take text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "Application.h"
#include "Label.h"
#include "NativeControl.h"
#include "SaveDialog.h"
#include "ShellControls.h"
#include "ShellFolderWidgets.h"
#include "StatusBar.h"
#include "TempTree.h"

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
  // Serves Qt's events until `done` holds, or a minute has passed (a watchdog, not a measure).
  static bool ServedUntil(const std::function<bool()>& done) {
    const QDeadlineTimer watchdog(60000);
    while (!done() && !watchdog.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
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

// The window is Chinese, and so are Qt's own texts in it, such as the memo's edit menu.
TEST_F(QtControls, QtsOwnTextsAreChinese) {
  EXPECT_TRUE(QCoreApplication::translate("QWidgetTextControl", "&Copy").startsWith("复制"));
  EXPECT_TRUE(QCoreApplication::translate("QPlatformTheme", "Cancel").startsWith("取消"));
}

// The save dialog gives the file the user picked, and nothing when cancelled.
TEST_F(QtControls, TheSaveDialogGivesThePickedFileOrNothing) {
  TempTree tree;
  const QString picked = QString::fromStdString(tree.Path("结果.txt"));
  for (const bool accept : {true, false}) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "保存结果");
      dialog->selectFile(picked);
      QDialog* asked = dialog;  // its accept is public here, as the dialog's button calls it
      accept ? asked->accept() : asked->reject();
    });
    const std::optional<std::string> path = AskSavePath(*form_, u"扫描结果.txt");
    if (accept)
      EXPECT_EQ(path, tree.Path("结果.txt"));
    else
      EXPECT_FALSE(path.has_value());
  }
}

// Folders are read in the background; a folder chosen by typing after the user has moved in the
// tree is still brought into view once the folders above it have arrived.
TEST_F(QtControls, AFolderChosenAfterTheUserMovedIsScrolledIntoView) {
  TempTree tree;
  for (int i = 0; i < 40; ++i) tree.Folder("d" + std::to_string(100 + i) + "/inner");
  auto* folders = new TShellTreeView(form_);
  folders->SetBounds(0, 0, 497, 105);
  auto* box = new TShellComboBox(form_);
  box->SetBounds(0, 0, 0, 0);
  box->SetShellTreeView(folders);
  form_->Show();
  auto* view = WidgetOf<ShellTreeWidget>(*folders);
  const auto shown = [view] {
    return view->viewport()->rect().contains(view->visualRect(view->currentIndex()));
  };
  box->SetPath(tree.Path("d100"));
  ASSERT_TRUE(ServedUntil(shown));
  folders->SetFocus();
  form_->PressKey(TKey::Down);

  box->SetPath(tree.Path("d139/inner"));
  EXPECT_EQ(folders->Path(), tree.Path("d139/inner"));
  EXPECT_TRUE(ServedUntil([&] {
    return shown() && view->model()->rowCount(view->currentIndex().parent().parent()) == 40;
  }));
}

}  // namespace
}  // namespace quillane
