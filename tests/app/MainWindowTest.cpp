#include <gmock/gmock.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "KeywordLineEncryption.h"
#include "SignatureFile.h"
#include "TempTree.h"
#include "Utf.h"
#include "WindowFixture.h"

namespace quillane {
namespace {

using MainWindow = WindowTest;

TEST_F(MainWindow, CaptionCarriesTheVersionAndTheApplicationTitleDoesNot) {
  EXPECT_EQ(Form1->windowTitle(), "Quillane1.0 20130121");
  EXPECT_EQ(application_->Title(), "Quillane");
  EXPECT_EQ(application_->MainForm(), Form1);
}

TEST_F(MainWindow, FixedClientAreaWithoutMaximise) {
  EXPECT_EQ(Form1->size(), QSize(600, 525));
  EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize());
  EXPECT_FALSE(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(MainWindow, OnlyTheScanAndAboutPagesCanBeReached) {
  ASSERT_EQ(Form1->PageControl2->count(), 2);
  EXPECT_EQ(Form1->PageControl2->tabText(0), "黄毒扫描");
  EXPECT_EQ(Form1->PageControl2->tabText(1), "关于我们");
  EXPECT_EQ(Form1->PageControl2->currentWidget(), Form1->TabSheet4);
  // The signature page lies wholly outside the client area.
  EXPECT_GE(Form1->PageControl1->geometry().left(), Form1->width());
  EXPECT_EQ(Form1->PageControl1->tabText(0), "黄毒特征库");
  EXPECT_TRUE(Form1->Button_LoadDatabase->isHidden());
}

TEST_F(MainWindow, LoadRunsAtStartAndShowsCountZeroWithoutKeywordFile) {
  EXPECT_EQ(Form1->StatusBar1->PanelText(1), "黄毒库特征码:0条");
  EXPECT_EQ(Form1->StatusBar1->PanelText(0), "");
  EXPECT_EQ(Form1->ListBox_WindowsTitleList_Official->Count(), 0);
}

TEST_F(MainWindow, LoadFillsTheListInFileOrderAndShowsItsSize) {
  TempTree tree;
  const std::string phrase = Utf16ToUtf8(DatabasePassPhrase());
  tree.File("keywords.dll", EncryptKeywordLine("beta", phrase) + "\r\n\r\n" +
                                EncryptKeywordLine("alpha", phrase) + "\r\n");
  TearDown();
  StartProgram(tree.Path("keywords.dll"));
  EXPECT_EQ(Form1->StatusBar1->PanelText(1), "黄毒库特征码:3条");
  const auto entries = Form1->ListBox_WindowsTitleList_Official->Snapshot();
  EXPECT_EQ(*entries, (std::vector<std::u16string>{u"beta", u"", u"alpha"}));
  EXPECT_EQ(Form1->ListBox_WindowsTitleList_Official->item(2)->text(), "alpha");
}

TEST_F(MainWindow, FolderOfTheKeywordFileNameCountsAsNoFile) {
  TempTree tree;
  tree.Folder("Database_Official_Dic.dll");
  TearDown();
  StartProgram(tree.Path("Database_Official_Dic.dll"));
  EXPECT_EQ(Form1->StatusBar1->PanelText(1), "黄毒库特征码:0条");
}

TEST_F(MainWindow, AboutPageTextsAndVersionBox) {
  EXPECT_EQ(Form1->Label1->text(), "软件名称：QuillaneVER:");
  EXPECT_EQ(Form1->Edit_SoftVer->text(), "1.0 20130121");
  EXPECT_FALSE(Form1->Edit_SoftVer->isEnabled());
  EXPECT_TRUE(Form1->Edit_SoftVer->isReadOnly());
  EXPECT_EQ(Form1->Label4->text(), "捐助我们：");
  EXPECT_EQ(Form1->Label5->text(), "热心捐助");
}

TEST_F(MainWindow, BannerAndIcon) {
  ASSERT_FALSE(Form1->Image1->pixmap().isNull());
  EXPECT_EQ(Form1->Image1->pixmap().size(), QSize(600, 105));
  EXPECT_EQ(Form1->Image1->geometry(), QRect(0, 0, 600, 105));
  EXPECT_FALSE(Form1->windowIcon().isNull());
  EXPECT_THAT(Form1->windowIcon().availableSizes(), ::testing::Contains(QSize(16, 16)));
  EXPECT_THAT(Form1->windowIcon().availableSizes(), ::testing::Contains(QSize(128, 128)));
}

// The banner file itself: a baseline JPEG (start-of-frame marker C0, never the progressive C2).
TEST(Banner, IsABaselineJpegOfTheWindowsWidth) {
  QFile file(QUILLANE_BANNER_FILE);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_TRUE(bytes.startsWith("\xFF\xD8"));
  const qsizetype baseline = bytes.indexOf("\xFF\xC0");
  ASSERT_GE(baseline, 0);
  EXPECT_LT(bytes.indexOf("\xFF\xC2"), 0);
  // Frame header: length (2), precision (1), height (2), width (2).
  const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[baseline + i]); };
  EXPECT_EQ(at(5) << 8 | at(6), 105);
  EXPECT_EQ(at(7) << 8 | at(8), 600);
}

TEST_F(MainWindow, ButtonsCarryTheirCaptions) {
  EXPECT_EQ(Form1->Button_StatScan->text(), "扫描");
  EXPECT_EQ(Form1->Button_StopScan->text(), "停止");
  EXPECT_EQ(Form1->Button2->text(), "退出");
  EXPECT_EQ(Form1->Button1->text(), "更新");
  EXPECT_EQ(Form1->Button3->text(), "更多");
  EXPECT_EQ(Form1->lbl1->text(), "扫描路径");
}

TEST_F(MainWindow, MemoTakesTypingAndDoesNotWrap) {
  EXPECT_FALSE(Form1->mmo1->isReadOnly());
  EXPECT_EQ(Form1->mmo1->lineWrapMode(), QPlainTextEdit::NoWrap);
  Form1->mmo1->setPlainText("typed by the user\n");
  EXPECT_EQ(Form1->mmo1->LineCount(), 1);  // a final empty line is not counted
  Form1->mmo1->AppendLine("second");
  EXPECT_EQ(Form1->mmo1->toPlainText(), "typed by the user\nsecond");
  EXPECT_EQ(Form1->mmo1->LineCount(), 2);
}

TEST_F(MainWindow, FolderPickerStartsOnTheDesktopAndTakesATypedPath) {
  EXPECT_EQ(Form1->cbb1->Path(), DesktopFolder());
  TempTree tree;
  const QString folder = QString::fromStdString(tree.root());
  Form1->cbb1->setEditText(folder);
  EXPECT_EQ(Form1->cbb1->Path(), DesktopFolder());  // typing alone chooses nothing
  QTest::keyClick(Form1->cbb1->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Form1->cbb1->Path(), folder);
}

TEST_F(MainWindow, ExitWithNoScanEndsTheProgramAtOnce) {
  QTimer::singleShot(0, Form1, [] { Form1->Button2->click(); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(application_->Terminated());
  EXPECT_EQ(StopRequest, "stop");
}

}  // namespace
}  // namespace quillane
