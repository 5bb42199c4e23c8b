// What only the Win32 back end can show: the taskbar's owner window, the styles the controls
// are made with, the folder tree's renaming.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <filesystem>

#include "Application.h"
#include "Form.h"
#include "Label.h"
#include "Memo.h"
#include "NativeControl.h"
#include "SaveDialog.h"
#include "ShellControls.h"
#include "TempTree.h"
#include "WideText.h"

namespace quillane {
namespace {

class Win32Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    application_.Initialize();
    application_.SetTitle(u"Quillane");
    application_.CreateForm(form_);
    form_->SetCaption(u"Quillane1.0 20130121");
  }
  static LONG_PTR Style(const TControl& control) {
    return GetWindowLongPtrW(control.Native().window, GWL_STYLE);
  }
  TApplication application_;
  TForm* form_ = nullptr;
};

// The taskbar button belongs to the form's owner, which carries the title without the version.
TEST_F(Win32Controls, TheFormsOwnerCarriesTheApplicationTitle) {
  const HWND owner = GetWindow(form_->Native().window, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(WindowText(owner), L"Quillane");
  EXPECT_EQ(WindowText(form_->Native().window), L"Quillane1.0 20130121");
  EXPECT_TRUE(IsWindowVisible(owner));
}

TEST_F(Win32Controls, LabelsShowAmpersandsAndTheMemoScrollsBothWays) {
  auto* label = new TLabel(form_, u"Tom & Jerry.avi");
  EXPECT_NE(Style(*label) & SS_NOPREFIX, 0);
  EXPECT_EQ(label->Caption(), u"Tom & Jerry.avi");
  auto* memo = new TMemo(form_);
  EXPECT_EQ(Style(*memo) & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
  EXPECT_FALSE(memo->WordWrap());
}

// Minimised, the form leaves the screen with the taskbar's window; restoring that window, as
// its taskbar button does, brings the form back.
TEST_F(Win32Controls, MinimisingTakesTheFormOffTheScreenUntilTheTaskbarRestoresIt) {
  form_->Show();
  const HWND form = form_->Native().window;
  const HWND owner = GetWindow(form, GW_OWNER);
  SendMessageW(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  application_.ProcessMessages();
  EXPECT_FALSE(IsWindowVisible(form));
  EXPECT_TRUE(IsIconic(owner));
  SendMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
  application_.ProcessMessages();
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_FALSE(IsIconic(owner));
}

// What the save dialog's user does: types a name into its name box and presses Save, or
// presses Cancel. Runs from a timer, which the dialog's own message loop serves.
std::wstring savedName;
void CALLBACK AnswerSaveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND dialog = FindWindowW(L"#32770", L"保存结果");
  if (dialog == nullptr) return;
  KillTimer(nullptr, timer);
  if (savedName.empty()) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  SetDlgItemTextW(dialog, cmb13, savedName.c_str());
  SetDlgItemTextW(dialog, edt1, savedName.c_str());
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(Win32Controls, TheSaveDialogGivesThePickedFileOrNothing) {
  TempTree tree;
  form_->Show();
  savedName = WideFromWtf8(tree.Path("结果.txt"));
  SetTimer(nullptr, 0, 50, AnswerSaveDialog);
  EXPECT_EQ(AskSavePath(*form_, u"扫描结果.txt"), tree.Path("结果.txt"));
  savedName.clear();
  SetTimer(nullptr, 0, 50, AnswerSaveDialog);
  EXPECT_FALSE(AskSavePath(*form_, u"扫描结果.txt").has_value());
}

// A folder's label edited in the tree after F2 renames the folder, and the box shows the new
// path. The tree opens no box of its own accord.
TEST_F(Win32Controls, EditingAFoldersLabelRenamesIt) {
  TempTree tree;
  tree.Folder("old");
  auto* folders = new TShellTreeView(form_);
  auto* box = new TShellComboBox(form_);
  box->SetShellTreeView(folders);
  box->SetPath(tree.Path("old"));
  ASSERT_EQ(folders->Path(), tree.Path("old"));

  const HWND window = folders->Native().window;
  EXPECT_EQ(TreeView_EditLabel(window, TreeView_GetSelection(window)), nullptr);
  form_->Show();
  folders->SetFocus();
  form_->PressKey(TKey::F2);
  const HWND editor = TreeView_GetEditControl(window);
  ASSERT_NE(editor, nullptr);
  SetWindowTextW(editor, L"new");
  TreeView_EndEditLabelNow(window, FALSE);

  const auto native = [](const std::string& path) {
    return std::filesystem::path(WideFromWtf8(path));
  };
  EXPECT_TRUE(std::filesystem::is_directory(native(tree.Path("new"))));
  EXPECT_FALSE(std::filesystem::exists(native(tree.Path("old"))));
  EXPECT_EQ(folders->Path(), tree.Path("new"));
  EXPECT_EQ(box->Path(), tree.Path("new"));
}

// The folder the save dialog shows, read as it opens; it is then cancelled.
std::wstring dialogFolder;
void CALLBACK ReadSaveDialogFolder(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND dialog = FindWindowW(L"#32770", L"保存结果");
  if (dialog == nullptr) return;
  KillTimer(nullptr, timer);
  wchar_t folder[MAX_PATH]{};
  SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
  dialogFolder = folder;
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// Started from its Start-menu shortcut, the program runs in its own folder under Program Files,
// which a standard user cannot write: the dialog opens in the user's documents instead.
TEST_F(Win32Controls, TheSaveDialogOpensInTheDocumentsNotTheProgramsFolder) {
  wchar_t program[MAX_PATH]{};
  ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(program).parent_path());
  form_->Show();
  dialogFolder.clear();
  SetTimer(nullptr, 0, 50, ReadSaveDialogFolder);
  const std::optional<std::string> saved = AskSavePath(*form_, u"扫描结果.txt");
  std::filesystem::current_path(before);
  EXPECT_FALSE(saved.has_value());
  PWSTR documents = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents)));
  const std::wstring expected = documents;
  CoTaskMemFree(documents);
  EXPECT_EQ(CompareStringOrdinal(dialogFolder.c_str(), -1, expected.c_str(), -1, TRUE), CSTR_EQUAL)
      << std::filesystem::path(dialogFolder).string() << " / "
      << std::filesystem::path(expected).string();
}

}  // namespace
}  // namespace quillane
