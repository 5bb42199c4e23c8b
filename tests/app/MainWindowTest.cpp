/*
 * Checks the main window as a user first meets it: captions, sizes, pages, the keyword list, the
 * memo, the folder picker and the way out. Most tests read the controls of Form1, which the
 * fixture has ready before the body begins. Tests that need a keyword file of their own end that
 * program and start another with the file's path. The banner is tested apart, from the bytes of
 * its file, without a window.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "FixturePaths.h"
#include "KeywordLineEncryption.h"
#include "SignatureFile.h"
#include "TempTree.h"
#include "WindowFixture.h"

namespace quillane {
namespace {

using MainWindow = WindowTest;

TEST_F(MainWindow, CaptionCarriesTheVersionAndTheApplicationTitleDoesNot) {
  // The version follows the title with no space between them.
  EXPECT_EQ(Form1->Caption(), u"Quillane1.0 20130121");
  EXPECT_EQ(application_->Title(), u"Quillane");
  EXPECT_EQ(application_->MainForm(), Form1);
}

TEST_F(MainWindow, FixedClientAreaWithoutMaximise) {
  EXPECT_EQ(Form1->ClientWidth(), 600);
  EXPECT_EQ(Form1->ClientHeight(), 525);
  EXPECT_FALSE(Form1->Resizable());
  EXPECT_FALSE(Form1->HasMaximizeButton());
  EXPECT_TRUE(Form1->HasMinimizeButton());
}

TEST_F(MainWindow, OnlyTheScanAndAboutPagesCanBeReached) {
  ASSERT_EQ(Form1->PageControl2->PageCount(), 2);
  EXPECT_EQ(Form1->PageControl2->Pages(0)->Caption(), u"黄毒扫描");
  EXPECT_EQ(Form1->PageControl2->Pages(1)->Caption(), u"关于我们");
  EXPECT_EQ(Form1->PageControl2->ActivePage(), Form1->TabSheet4);
  // The signature page lies wholly outside the client area.
  EXPECT_GE(Form1->PageControl1->BoundsRect().Left, Form1->ClientWidth());
  EXPECT_EQ(Form1->PageControl1->Pages(0)->Caption(), u"黄毒特征库");
  EXPECT_FALSE(Form1->Button_LoadDatabase->Visible());
}

TEST_F(MainWindow, LoadRunsAtStartAndShowsCountZeroWithoutKeywordFile) {
  EXPECT_EQ(Form1->StatusBar1->PanelText(1), u"黄毒库特征码:0条");
  EXPECT_EQ(Form1->StatusBar1->PanelText(0), u"");
  EXPECT_EQ(Form1->ListBox_WindowsTitleList_Official->Count(), 0);
}

TEST_F(MainWindow, LoadFillsTheListInFileOrderAndShowsItsSize) {
  TempTree tree;
  const std::string phrase = Utf16ToUtf8(DatabasePassPhrase());
  // The empty line between the two keywords is an entry too, which is why the count below is 3 and
  // not 2.
  tree.File("keywords.dll", EncryptKeywordLine("beta", phrase) + "\r\n\r\n" +
                                EncryptKeywordLine("alpha", phrase) + "\r\n");
  // The list is filled when the program starts, so the running one is ended and a new one started
  // to read this file.
  TearDown();
  StartProgram(tree.Path("keywords.dll"));
  EXPECT_EQ(Form1->StatusBar1->PanelText(1), u"黄毒库特征码:3条");
  EXPECT_EQ(Form1->ListBox_WindowsTitleList_Official->Count(), 3);
  const auto entries = Form1->ListBox_WindowsTitleList_Official->Snapshot();
  EXPECT_EQ(*entries, (std::vector<std::u16string>{u"beta", u"", u"alpha"}));
}

TEST_F(MainWindow, SnapshotOfTheListStaysAsTakenWhenTheListChanges) {
  auto* list = Form1->ListBox_WindowsTitleList_Official;
  list->SetEntries({u"one", u"two"});
  // What is taken here is held through a pointer and must keep its two entries after SetEntries
  // and Clear, so a reader can go on using it while the list changes.
  const auto taken = list->Snapshot();
  list->SetEntries({u"three"});
  EXPECT_EQ(*taken, (std::vector<std::u16string>{u"one", u"two"}));
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(taken->size(), 2u);
}

TEST_F(MainWindow, FolderOfTheKeywordFileNameCountsAsNoFile) {
  TempTree tree;
  // A folder of this name makes the path exist without there being a file to read; the count must
  // be 0, as when nothing is there.
  tree.Folder("Database_Official_Dic.dll");
  TearDown();
  StartProgram(tree.Path("Database_Official_Dic.dll"));
  EXPECT_EQ(Form1->StatusBar1->PanelText(1), u"黄毒库特征码:0条");
}

TEST_F(MainWindow, AboutPageTextsAndVersionBox) {
  EXPECT_EQ(Form1->Label1->Caption(), u"软件名称：QuillaneVER:");
  EXPECT_EQ(Form1->Edit_SoftVer->Caption(), u"1.0 20130121");
  EXPECT_FALSE(Form1->Edit_SoftVer->Enabled());
  EXPECT_TRUE(Form1->Edit_SoftVer->ReadOnly());
  EXPECT_EQ(Form1->Label4->Caption(), u"捐助我们：");
  EXPECT_EQ(Form1->Label5->Caption(), u"热心捐助");
}

TEST_F(MainWindow, BannerAndIcon) {
  EXPECT_EQ(Form1->Image1->PictureSize(), (TSize{600, 105}));
  EXPECT_EQ(Form1->Image1->BoundsRect(), (TRect{0, 0, 600, 105}));
  // Other sizes may be present as well; only 16 and 128 are required.
  EXPECT_THAT(Form1->IconSizes(), ::testing::IsSupersetOf({16, 128}));
}

// The banner file itself: a baseline JPEG (start-of-frame marker C0, never the progressive C2).
TEST(Banner, IsABaselineJpegOfTheWindowsWidth) {
  // Binary mode keeps Windows from translating line ends, which would alter the bytes and shift
  // the offsets used below.
  std::ifstream file(kBannerFile, std::ios::binary);
  ASSERT_TRUE(file);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // FF D8 is the marker that starts every JPEG.
  ASSERT_TRUE(bytes.starts_with("\xFF\xD8"));
  const size_t baseline = bytes.find("\xFF\xC0");
  ASSERT_NE(baseline, std::string::npos);
  EXPECT_EQ(bytes.find("\xFF\xC2"), std::string::npos);
  // Frame header: length (2), precision (1), height (2), width (2).
  const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes.at(baseline + i)); };
  // Offsets count from the FF of the marker, so the length is at 2, the precision at 4, the height
  // at 5 and the width at 7. Both sizes are stored high byte first: a width of 600 is the bytes 2
  // and 88, as 2 * 256 + 88 = 600.
  EXPECT_EQ(at(5) << 8 | at(6), 105);
  EXPECT_EQ(at(7) << 8 | at(8), 600);
}

TEST_F(MainWindow, ButtonsCarryTheirCaptions) {
  EXPECT_EQ(Form1->Button_StatScan->Caption(), u"扫描");
  EXPECT_EQ(Form1->Button_StopScan->Caption(), u"停止");
  EXPECT_EQ(Form1->Button2->Caption(), u"退出");
  EXPECT_EQ(Form1->Button1->Caption(), u"更新");
  EXPECT_EQ(Form1->Button3->Caption(), u"更多");
  EXPECT_EQ(Form1->lbl1->Caption(), u"扫描路径");
}

TEST_F(MainWindow, MemoTakesTypingAndDoesNotWrap) {
  EXPECT_FALSE(Form1->mmo1->ReadOnly());
  EXPECT_FALSE(Form1->mmo1->WordWrap());
  Form1->mmo1->SetText(u"typed by the user\n");
  EXPECT_EQ(Form1->mmo1->LineCount(), 1);  // a final empty line is not counted
  Form1->mmo1->AppendLine(u"second");
  EXPECT_EQ(Form1->mmo1->Text(), u"typed by the user\nsecond\n");
  EXPECT_EQ(Form1->mmo1->LineCount(), 2);
  // Text without a line end must be given one before the next line is added, or "third" would run
  // on from the typed words.
  Form1->mmo1->SetText(u"typed, no line end");
  Form1->mmo1->AppendLine(u"third");
  EXPECT_EQ(Form1->mmo1->Text(), u"typed, no line end\nthird\n");
}

// Typed with or without the double quotes of a file manager's "copy as path".
TEST_F(MainWindow, FolderPickerStartsOnTheDesktopAndTakesATypedPath) {
  EXPECT_EQ(Form1->cbb1->Path(), DesktopFolder());
  TempTree tree;
  tree.Folder("plain");
  tree.Folder("quoted");
  struct Case {
    std::string typed, folder;
  };
  for (const Case& c : {Case{tree.Path("plain"), tree.Path("plain")},
                        Case{'"' + tree.Path("quoted") + '"', tree.Path("quoted")}}) {
    // In the second round this is the folder chosen in the first, so the check after SetText shows
    // that the new text has not yet replaced it.
    const std::string before = Form1->cbb1->Path();
    Form1->cbb1->SetText(Text(c.typed));
    EXPECT_EQ(Form1->cbb1->Path(), before);  // typing alone chooses nothing
    // Enter goes to the control that has the focus, so the picker must have it before the key is
    // pressed.
    Form1->cbb1->SetFocus();
    Form1->PressKey(TKey::Enter);
    EXPECT_EQ(Form1->cbb1->Path(), c.folder);
    // For the quoted case the text changes too: the quotes are gone once the path is taken. The
    // tree must follow to the same folder.
    EXPECT_EQ(Form1->cbb1->Text(), Text(c.folder));
    EXPECT_EQ(Form1->ShellTreeView1->Path(), c.folder);
  }
}

TEST_F(MainWindow, ExitWithNoScanEndsTheProgramAtOnce) {
  // The click is queued before RunProgram, which does not return until the program ends; a click
  // placed after it would come too late.
  Form1->PostCall([] { Form1->Button2->Click(); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(application_->Terminated());
  // Leaving sets the stop request even though no scan is running.
  EXPECT_EQ(StopRequest, u"stop");
}

}  // namespace
}  // namespace quillane
