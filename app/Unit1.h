#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Button.h"
#include "CheckBox.h"
#include "Edit.h"
#include "Form.h"
#include "GroupBox.h"
#include "HitActions.h"
#include "Image.h"
#include "Label.h"
#include "ListBox.h"
#include "Memo.h"
#include "PageControl.h"
#include "ReviewWindow.h"
#include "SessionHits.h"
#include "ShellControls.h"
#include "StatusBar.h"
#include "WindowContentCheck.h"

namespace quillane {

// Set to "stop" by the stop command; a scan that sees it winds down. Cleared by each scan.
extern std::u16string StopRequest;
// Files examined since the program started; never reset.
extern int32_t ScannedFileCount;

// The main window.
class TForm1 : public TForm {
 public:
  // `keywordFile`: where the load command reads the signature list; beside the executable
  // unless a test says otherwise. `content`: the model and threshold of the content check.
  explicit TForm1(std::string keywordFile = {}, ContentCheckSettings content = {});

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
  TLabel* ScanLable;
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
  TCheckBox* CheckBox_Content;
  TCheckBox* CheckBox_Archives;

  void Button_StatScanClick(TControl* Sender);
  void Button_LoadDatabaseClick(TControl* Sender);
  void FormCreate(TControl* Sender);
  void Button2Click(TControl* Sender);
  void Button_StopScanClick(TControl* Sender);
  void Label5Click(TControl* Sender);
  void Button1Click(TControl* Sender);
  void Label2Click(TControl* Sender);
  void Button3Click(TControl* Sender);

  // What the user can do with the hit lines of mmo1.
  std::unique_ptr<HitActions> MemoHits;
  // The check box "识别图片内容" and the model behind it.
  std::unique_ptr<WindowContentCheck> ContentCheck;
  // The hits of the last scan, which the review window shows.
  SessionHits Session;
  // The review window, made when first opened.
  std::unique_ptr<ReviewWindow> Review;
  // Opens the review window (the memo's "查看结果..." and Ctrl+R).
  void ShowReview();

 private:
  void CreateComponents();
  void WireEvents();

  std::string keywordFile_;
};

// The program's one main window.
extern TForm1* Form1;

}  // namespace quillane
