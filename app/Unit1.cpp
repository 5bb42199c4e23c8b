/*
 * Builds the main window and runs its commands. The constructor makes the components, ties the
 * content check to its box, wires the handlers and then loads the keyword list by clicking a
 * hidden button. A scan checks the folder and the content check first, then empties Session and
 * hands a host to ScanFolder; ShowReview opens a window on the same Session. StopRequest is shared
 * state: the scan button clears it and the stop button sets it.
 */
#include "Unit1.h"

#include <exception>

#include "AddressOpener.h"
#include "Application.h"
#include "ButtonAt.h"
#include "ChosenFolder.h"
#include "FileMasks.h"
#include "FolderScan.h"
#include "LinkSettings.h"
#include "SignatureFile.h"
#include "Utf.h"
#include "WindowScanHost.h"

namespace quillane {

std::u16string StopRequest;
int32_t ScannedFileCount = 0;
// Null until the TForm1 constructor runs, which sets it before doing anything else.
TForm1* Form1 = nullptr;

namespace {

// A group box that fills its page.
TGroupBox* FillPage(TTabSheet* page) {
  auto* box = new TGroupBox(page);
  box->SetAlign(TAlign::Client);
  return box;
}

// Sets the place only; the label keeps the width and height it was created with.
TLabel* LabelAt(TWinControl* parent, std::u16string_view caption, int left, int top) {
  auto* label = new TLabel(parent, caption);
  label->SetBounds(left, top, label->BoundsRect().Width, label->BoundsRect().Height);
  return label;
}

// Runs a click handler as a command of the application.
template <typename Handler>
void WireClick(TControl* control, Handler handler) {
  // The handler is copied into the closure, but the lambdas passed in hold the form's this, so the
  // form must outlive the clicks.
  control->OnClick = [handler] { Application->RunCommand(handler); };
}

// 宋体 and SimSun are the Chinese and the English name of one typeface, as are 新宋体 and NSimSun.
const TFont kSongTi16{{u"宋体", u"SimSun"}, 16};
const TFont kNewSongTi12{{u"新宋体", u"NSimSun"}, 12};
const TFont kNewSongTi16Red{{u"新宋体", u"NSimSun"}, 16, TColor::Red};
const TFont kTimes12{{u"Times New Roman", u"Liberation Serif"}, 12};

}  // namespace

// The order of the steps matters: the content check takes a reference to CheckBox_Content, so the
// components come first, and FormCreate clicks a button, so its handler must be wired by then. An
// empty keywordFile means the default path.
TForm1::TForm1(std::string keywordFile, ContentCheckSettings content)
    : keywordFile_(keywordFile.empty() ? DefaultKeywordFilePath() : std::move(keywordFile)) {
  Form1 = this;
  CreateComponents();
  ContentCheck = std::make_unique<WindowContentCheck>(*CheckBox_Content, std::move(content));
  WireEvents();
  FormCreate(this);
}

void TForm1::CreateComponents() {
  SetCaption(u"Quillane");
  std::vector<std::string> icons;
  for (int size : {16, 24, 32, 48, 64, 72, 96, 128, 256})
    icons.push_back("pictures/icon-" + std::to_string(size) + ".png");
  SetIcon(icons);
  // The heights add up to 525: the banner takes the top 105, the pages end at 105 + 367 = 472, the
  // button row starts at 478, and the status bar runs from 506 to 506 + 19 = 525.
  SetClientSize(600, 525);
  SetFont(kSongTi16);
  SetColor(TColor::BtnFace);

  // Never seen: it begins at the right edge of the client area.
  PageControl1 = new TPageControl(this);
  PageControl1->SetBounds(600, 136, 390, 321);
  TabSheet1 = PageControl1->AddPage(u"黄毒特征库");
  TabSheet2 = PageControl1->AddPage(u"TabSheet2");
  TabSheet3 = PageControl1->AddPage(u"TabSheet3");
  // On a page that is never seen, this list serves as the store of the loaded keywords.
  ListBox_WindowsTitleList_Official = new TListBox(TabSheet1);
  ListBox_WindowsTitleList_Official->SetBounds(0, 0, 155, 289);
  Button_LoadDatabase = ButtonAt(TabSheet1, u"加载数据", 173, 3, 84, 1);
  // Hidden, yet still in use: FormCreate clicks it to load the keywords.
  Button_LoadDatabase->SetVisible(false);

  StatusBar1 = new TStatusBar(this, 300);
  StatusBar1->SetBounds(0, 506, 600, 19);

  Button2 = ButtonAt(this, u"退出", 517, 478, 75, 2);

  PageControl2 = new TPageControl(this);
  PageControl2->SetBounds(0, 105, 600, 367);
  PageControl2->SetTabOrder(3);
  TabSheet4 = PageControl2->AddPage(u"黄毒扫描");
  TabSheet5 = PageControl2->AddPage(u"关于我们");
  PageControl2->SetActivePage(TabSheet4);

  GroupBox1 = FillPage(TabSheet4);
  lbl1 = LabelAt(GroupBox1, u"扫描路径", 8, 17);
  ShellTreeView1 = new TShellTreeView(GroupBox1);
  ShellTreeView1->SetBounds(8, 44, 497, 105);
  ShellTreeView1->SetIndent(19);
  ShellTreeView1->SetShowRoot(false);
  ShellTreeView1->SetTabOrder(0);
  mmo1 = new TMemo(GroupBox1);
  mmo1->SetBounds(8, 155, 497, 153);
  mmo1->SetFont(kNewSongTi12);
  mmo1->SetTabOrder(1);

  Image1 = new TImage(this);
  Image1->SetBounds(0, 0, 600, 105);
  Image1->LoadPicture("pictures/banner.jpg");

  ScanLable = new TLabel(GroupBox1, u"");
  ScanLable->SetAutoSize(false);
  ScanLable->SetBounds(2, 311, 588, 21);
  ScanLable->SetFont(kTimes12);

  Button_StatScan = ButtonAt(GroupBox1, u"扫描", 511, 13, 75, 2);
  Button_StopScan = ButtonAt(GroupBox1, u"停止", 511, 44, 75, 3);

  GroupBox2 = FillPage(TabSheet5);
  Button1 = ButtonAt(this, u"更新", 432, 478, 75, 4);
  Label1 = LabelAt(GroupBox2, u"软件名称：QuillaneVER:", 24, 32);
  Label2 = LabelAt(GroupBox2, u"官方网站：" + ProductSiteHost, 24, 64);
  Label2->SetCursor(TCursor::HandPoint);
  Label3 = LabelAt(GroupBox2, u"联系邮箱：" + ContactMailAddress, 24, 96);
  Label4 = LabelAt(GroupBox2, u"捐助我们：", 24, 128);
  Label5 = LabelAt(GroupBox2, u"", 104, 128);
  Label5->SetFont(kNewSongTi16Red);
  Label5->SetCaption(u"热心捐助");
  Label5->SetCursor(TCursor::HandPoint);

  // The empty u"" joins with the version literal next to it and makes the whole a UTF-16 string.
  // The box's caption is read back later for the window title and the addresses.
  Edit_SoftVer = new TEdit(GroupBox2, u"" QUILLANE_VERSION_TEXT);
  Edit_SoftVer->SetBounds(248, 29, 107, 22);
  Edit_SoftVer->SetReadOnly(true);
  Edit_SoftVer->SetBorder(false);
  Edit_SoftVer->SetEnabled(false);

  cbb1 = new TShellComboBox(GroupBox1);
  cbb1->SetBounds(80, 13, 425, 25);
  cbb1->SetTabOrder(6);
  cbb1->SetShellTreeView(ShellTreeView1);
  cbb1->SetPath(DesktopFolder());

  Button3 = ButtonAt(this, u"更多", 347, 478, 75, 5);

  // Under 停止, in the column beside the memo: the memo's smaller font wraps the caption
  // after its fourth character, where the words part.
  CheckBox_Content = new TCheckBox(GroupBox1, u"识别图片内容");
  CheckBox_Content->SetBounds(511, 75, 75, 34);
  CheckBox_Content->SetFont(kNewSongTi12);
  CheckBox_Content->SetTabOrder(4);
  // Under it, as it was put under 停止.
  CheckBox_Archives = new TCheckBox(GroupBox1, u"扫描压缩包");
  CheckBox_Archives->SetBounds(511, 115, 75, 34);
  CheckBox_Archives->SetFont(kNewSongTi12);
  CheckBox_Archives->SetTabOrder(5);
  CheckBox_Archives->SetHint(
      u"也查看压缩包 (zip、7z、rar、tar) 和种子文件里的文件名，不解压到磁盘。\n"
      u"同时勾选“识别图片内容”时，也识别压缩包里的图片和视频。");
}

void TForm1::WireEvents() {
  // OnClick passes no sender while the handlers expect one, so each lambda hands over its own
  // control.
  WireClick(Button_StatScan, [this] { Button_StatScanClick(Button_StatScan); });
  WireClick(Button_StopScan, [this] { Button_StopScanClick(Button_StopScan); });
  WireClick(Button_LoadDatabase, [this] { Button_LoadDatabaseClick(Button_LoadDatabase); });
  WireClick(Button2, [this] { Button2Click(Button2); });
  WireClick(Button1, [this] { Button1Click(Button1); });
  WireClick(Button3, [this] { Button3Click(Button3); });
  WireClick(Label2, [this] { Label2Click(Label2); });
  WireClick(Label5, [this] { Label5Click(Label5); });
  // HitActions is given the whole form, so it is made only now that the components exist.
  MemoHits = std::make_unique<HitActions>(*this);
  SetShortcut(TKey::CtrlR, [this] { ShowReview(); });
}

void TForm1::ShowReview() {
  // Made on first use and then kept. The window holds references to Session and to the content
  // check, so neither may be replaced while it lives.
  if (!Review) Review = std::make_unique<ReviewWindow>(Session, *ContentCheck);
  Review->Open();
}

void TForm1::FormCreate(TControl*) {
  // The version is appended to whatever the caption holds, so this must run once only: a second
  // call would append it again.
  SetCaption(Caption() + Edit_SoftVer->Caption());
  Button_LoadDatabase->Click();
}

void TForm1::Button_LoadDatabaseClick(TControl*) {
  // Nothing of the loading is ever reported; a failure just ends the command.
  try {
    // The list is emptied before the file is read, so an unreadable file leaves no keywords rather
    // than the old ones, and the status panel keeps its former text.
    ListBox_WindowsTitleList_Official->Clear();
    SignatureLoad load = LoadSignatureFile(keywordFile_, DatabasePassPhrase());
    if (load.status == SignatureLoad::Status::Unreadable) return;
    ListBox_WindowsTitleList_Official->SetEntries(std::move(load.entries));
    // The count comes from the list box because the loaded entries have just been moved into it.
    StatusBar1->SetPanelText(
        1, Utf8ToUtf16(SignatureCountText(ListBox_WindowsTitleList_Official->Count())));
  } catch (...) {
  }
}

void TForm1::Button2Click(TControl*) {
  // The stop is requested before closing, so that a scan under way is told to end.
  Button_StopScan->Click();
  Close();
}

void TForm1::Button_StatScanClick(TControl*) {
  // A stop left over from an earlier click would otherwise still stand when this scan begins.
  StopRequest = u"";
  TakeTypedFolder(*cbb1);
  const std::string folder = cbb1->Path();
  // An empty text means the folder can be scanned. Both this return and the one after the content
  // check come before StartScan, so a refused scan leaves the previous hits in Session.
  if (const std::u16string problem = UnscannableFolderText(folder); !problem.empty()) {
    ScanLable->SetCaption(problem);
    return;
  }
  std::u16string problem;
  // A null checker with no problem text is the ordinary case of a scan without the content check;
  // only a text stops the scan.
  ContentChecker* checker = ContentCheck->ForScan(problem);
  // A ticked box is a scan with the content check or none: without it, a scan would seem to
  // have found no such picture.
  if (!problem.empty()) {
    ScanLable->SetCaption(problem);
    return;
  }
  // Both boxes are read once: ticking one during the scan changes the next scan.
  const bool archives = CheckBox_Archives->Checked();
  Session.StartScan(checker != nullptr, archives);
  // The host lives on this function's stack, so nothing may keep it once ScanFolder has returned.
  // It is made after StartScan, so that what it reports lands in the emptied Session.
  WindowScanHost host(*this, checker, ContentCheck->Threshold(), archives);
  ScanFolder(host, MakeScanPath(folder), ScanFileMasks, true);
  if (checker) ContentCheck->ScanFinished();
}

// Only leaves the request; the scan ends when its own code looks at the text.
void TForm1::Button_StopScanClick(TControl*) { StopRequest = u"stop"; }

// The version text goes into the addresses as it stands, its blank included.
void TForm1::Button1Click(TControl*) {
  OpenAddress(u"https://" + ProductSiteHost + u"/?" + Edit_SoftVer->Caption());
}

void TForm1::Label2Click(TControl*) {
  OpenAddress(u"http://" + ProductSiteHost + u"/?qq=" + Edit_SoftVer->Caption());
}

void TForm1::Button3Click(TControl*) {
  OpenAddress(u"http://" + MakerSiteHost + u"/?qq=" + Edit_SoftVer->Caption());
}

// Unlike the other three addresses, this one carries no version text.
void TForm1::Label5Click(TControl*) { OpenAddress(u"https://" + DonationPageAddress); }

}  // namespace quillane
