#include "Unit1.h"

#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>
#include <exception>

#include "AddressOpener.h"
#include "Application.h"
#include "FileMasks.h"
#include "FolderScan.h"
#include "Fonts.h"
#include "LinkSettings.h"
#include "SignatureFile.h"
#include "WindowScanHost.h"

namespace quillane {

QString StopRequest;
int32_t ScannedFileCount = 0;
TForm1* Form1 = nullptr;

namespace {

TTabSheet* AddPage(TPageControl* pages, const QString& caption) {
  auto* page = new TTabSheet(pages);
  pages->addTab(page, caption);
  return page;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 72, 96, 128, 256})
    icon.addFile(QString(":/pictures/icon-%1.png").arg(size), QSize(size, size));
  return icon;
}

// A group box that fills its page.
TGroupBox* FillPage(TTabSheet* page) {
  auto* box = new TGroupBox(page);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  return box;
}

// Runs a click handler as a command of the application.
template <typename Handler>
void OnClick(TButton* button, Handler handler) {
  QObject::connect(button, &QPushButton::clicked, button,
                   [handler] { Application->RunCommand(handler); });
}

template <typename Handler>
void OnClick(TLabel* label, Handler handler) {
  label->OnClick = [handler] { Application->RunCommand(handler); };
}

}  // namespace

TForm1::TForm1(std::string keywordFile)
    : keywordFile_(keywordFile.empty() ? DefaultKeywordFilePath() : std::move(keywordFile)) {
  Form1 = this;
  CreateComponents();
  WireEvents();
  FormCreate(this);
}

void TForm1::CreateComponents() {
  setWindowTitle("Quillane");
  setWindowIcon(ProgramIcon());
  setFixedSize(600, 525);
  setFont(FontOf({"宋体", "SimSun"}, 16));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  // Never seen: it begins at the right edge of the client area.
  PageControl1 = new TPageControl(this);
  PageControl1->setGeometry(600, 136, 390, 321);
  TabSheet1 = AddPage(PageControl1, "黄毒特征库");
  TabSheet2 = AddPage(PageControl1, "TabSheet2");
  TabSheet3 = AddPage(PageControl1, "TabSheet3");
  ListBox_WindowsTitleList_Official = new TListBox(TabSheet1);
  ListBox_WindowsTitleList_Official->setGeometry(0, 0, 155, 289);
  Button_LoadDatabase = new TButton("加载数据", TabSheet1);
  Button_LoadDatabase->setGeometry(173, 3, 84, 25);
  Button_LoadDatabase->setVisible(false);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->setGeometry(0, 506, 600, 19);
  StatusBar1->setFont(QFont());  // the system's status bar font, not the window's

  Button2 = new TButton("退出", this);
  Button2->setGeometry(517, 478, 75, 25);

  PageControl2 = new TPageControl(this);
  PageControl2->setGeometry(0, 105, 600, 367);
  TabSheet4 = AddPage(PageControl2, "黄毒扫描");
  TabSheet5 = AddPage(PageControl2, "关于我们");
  PageControl2->setCurrentWidget(TabSheet4);

  GroupBox1 = FillPage(TabSheet4);
  lbl1 = new TLabel("扫描路径", GroupBox1);
  lbl1->move(8, 17);
  ShellTreeView1 = new TShellTreeView(GroupBox1);
  ShellTreeView1->setGeometry(8, 44, 497, 105);
  mmo1 = new TMemo(GroupBox1);
  mmo1->setGeometry(8, 155, 497, 153);
  mmo1->setFont(FontOf({"新宋体", "NSimSun"}, 12));

  Image1 = new TImage(this);
  Image1->setGeometry(0, 0, 600, 105);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setPixmap(QPixmap(":/pictures/banner.jpg"));

  ScanLable = new QLabel(GroupBox1);
  ScanLable->setTextFormat(Qt::PlainText);  // it shows file names, which may look like markup
  ScanLable->setGeometry(2, 311, 588, 21);
  ScanLable->setFont(FontOf({"Times New Roman", "Liberation Serif"}, 12));

  Button_StatScan = new TButton("扫描", GroupBox1);
  Button_StatScan->setGeometry(511, 13, 75, 25);
  Button_StopScan = new TButton("停止", GroupBox1);
  Button_StopScan->setGeometry(511, 44, 75, 25);

  GroupBox2 = FillPage(TabSheet5);
  Button1 = new TButton("更新", this);
  Button1->setGeometry(432, 478, 75, 25);
  Label1 = new TLabel("软件名称：QuillaneVER:", GroupBox2);
  Label1->move(24, 32);
  Label2 = new TLabel("官方网站：" + ProductSiteHost, GroupBox2);
  Label2->move(24, 64);
  Label2->setCursor(Qt::PointingHandCursor);
  Label3 = new TLabel("联系邮箱：" + ContactMailAddress, GroupBox2);
  Label3->move(24, 96);
  Label4 = new TLabel("捐助我们：", GroupBox2);
  Label4->move(24, 128);
  Label5 = new TLabel("", GroupBox2);
  Label5->move(104, 128);
  Label5->setFont(FontOf({"新宋体", "NSimSun"}, 16));
  Label5->setStyleSheet("color: red");
  Label5->SetCaption("热心捐助");
  Label5->setCursor(Qt::PointingHandCursor);

  Edit_SoftVer = new TEdit(QUILLANE_VERSION_TEXT, GroupBox2);
  Edit_SoftVer->setGeometry(248, 29, 107, 22);
  Edit_SoftVer->setReadOnly(true);
  Edit_SoftVer->setFrame(false);
  Edit_SoftVer->setEnabled(false);

  cbb1 = new TShellComboBox(GroupBox1);
  cbb1->setGeometry(80, 13, 425, 25);
  cbb1->SetTreeView(ShellTreeView1);
  ShellTreeView1->SetComboBox(cbb1);
  cbb1->ChooseFolder(DesktopFolder());

  Button3 = new TButton("更多", this);
  Button3->setGeometry(347, 478, 75, 25);

  setTabOrder(Button2, PageControl2);
  setTabOrder(PageControl2, ShellTreeView1);
  setTabOrder(ShellTreeView1, mmo1);
  setTabOrder(mmo1, Button_StatScan);
  setTabOrder(Button_StatScan, Button_StopScan);
  setTabOrder(Button_StopScan, cbb1);
  setTabOrder(cbb1, Button1);
  setTabOrder(Button1, Button3);
}

void TForm1::WireEvents() {
  OnClick(Button_StatScan, [this] { Button_StatScanClick(Button_StatScan); });
  OnClick(Button_StopScan, [this] { Button_StopScanClick(Button_StopScan); });
  OnClick(Button_LoadDatabase, [this] { Button_LoadDatabaseClick(Button_LoadDatabase); });
  OnClick(Button2, [this] { Button2Click(Button2); });
  OnClick(Button1, [this] { Button1Click(Button1); });
  OnClick(Button3, [this] { Button3Click(Button3); });
  OnClick(Label2, [this] { Label2Click(Label2); });
  OnClick(Label5, [this] { Label5Click(Label5); });
}

void TForm1::FormCreate(QObject*) {
  setWindowTitle(windowTitle() + Edit_SoftVer->text());
  Button_LoadDatabase->click();
}

void TForm1::Button_LoadDatabaseClick(QObject*) {
  // Nothing of the loading is ever reported; a failure just ends the command.
  try {
    ListBox_WindowsTitleList_Official->Clear();
    SignatureLoad load = LoadSignatureFile(keywordFile_, DatabasePassPhrase());
    if (load.status == SignatureLoad::Status::Unreadable) return;
    ListBox_WindowsTitleList_Official->SetEntries(std::move(load.entries));
    StatusBar1->SetPanelText(1, QString::fromStdString(SignatureCountText(
                                    ListBox_WindowsTitleList_Official->Count())));
  } catch (...) {
  }
}

void TForm1::Button2Click(QObject*) {
  Button_StopScan->click();
  Close();
}

void TForm1::Button_StatScanClick(QObject*) {
  StopRequest = "";
  WindowScanHost host(*this);
  ScanFolder(host, MakeScanPath(QFile::encodeName(cbb1->Path()).toStdString()), ScanFileMasks,
             true);
}

void TForm1::Button_StopScanClick(QObject*) { StopRequest = "stop"; }

// The version text goes into the addresses as it stands, its blank included.
void TForm1::Button1Click(QObject*) {
  OpenAddress("https://" + ProductSiteHost + "/?" + Edit_SoftVer->text());
}

void TForm1::Label2Click(QObject*) {
  OpenAddress("http://" + ProductSiteHost + "/?qq=" + Edit_SoftVer->text());
}

void TForm1::Button3Click(QObject*) {
  OpenAddress("http://" + MakerSiteHost + "/?qq=" + Edit_SoftVer->text());
}

void TForm1::Label5Click(QObject*) { OpenAddress("https://" + DonationPageAddress); }

}  // namespace quillane
