#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <cstdint>
#include <string>

#include "Controls.h"
#include "Form.h"
#include "ShellFolderPicker.h"

namespace quillane {

using TPageControl = QTabWidget;
using TTabSheet = QWidget;
using TGroupBox = QGroupBox;
using TEdit = QLineEdit;
using TImage = QLabel;

// Set to "stop" by the stop command; a scan that sees it winds down. Cleared by each scan.
extern QString StopRequest;
// Files examined since the program started; never reset.
extern int32_t ScannedFileCount;

// The main window.
class TForm1 : public TForm {
 public:
  // `keywordFile`: where the load command reads the signature list; beside the executable
  // unless a test says otherwise.
  explicit TForm1(std::string keywordFile = {});

  TPageControl* PageControl1;
  TTabSheet* TabSheet1;
  TTabSheet* TabSheet2;
  TTabSheet* TabSheet3;
  TListBox* ListBox_WindowsTitleList_Official;
  TButton* Button_LoadDatabase;
  TStatusBar* StatusBar1;
  TButton* Button2;
  TPageControl* PageControl2;
  TTabSheet* TabSheet4;
  TTabSheet* TabSheet5;
  TGroupBox* GroupBox1;
  TLabel* lbl1;
  TShellTreeView* ShellTreeView1;
  TMemo* mmo1;
  TImage* Image1;
  QLabel* ScanLable;
  TButton* Button_StatScan;
  TButton* Button_StopScan;
  TGroupBox* GroupBox2;
  TButton* Button1;
  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label4;
  TLabel* Label5;
  TEdit* Edit_SoftVer;
  TShellComboBox* cbb1;
  TButton* Button3;

  void Button_StatScanClick(QObject* Sender);
  void Button_LoadDatabaseClick(QObject* Sender);
  void FormCreate(QObject* Sender);
  void Button2Click(QObject* Sender);
  void Button_StopScanClick(QObject* Sender);
  void Label5Click(QObject* Sender);
  void Button1Click(QObject* Sender);
  void Label2Click(QObject* Sender);
  void Button3Click(QObject* Sender);

 private:
  void CreateComponents();
  void WireEvents();

  std::string keywordFile_;
};

// The program's one main window.
extern TForm1* Form1;

}  // namespace quillane
