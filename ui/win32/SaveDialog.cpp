#include "SaveDialog.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "NativeControl.h"
#include "WideText.h"

namespace quillane {
namespace {

// Where the dialog starts, rather than the folder the program runs in: started from its
// Start-menu shortcut that is its own folder under Program Files, which a standard user cannot
// write and from which the uninstaller would not take a result file.
std::wstring DocumentsFolder() {
  PWSTR path = nullptr;
  std::wstring result;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &path)))
    result = path;
  CoTaskMemFree(path);
  return result;
}

}  // namespace

std::optional<std::string> AskSavePath(TForm& owner, std::u16string_view suggestedName) {
  std::vector<wchar_t> path(32768, L'\0');
  const std::wstring suggested = WideText(suggestedName);
  suggested.copy(path.data(), path.size() - 1);
  static const wchar_t kFilter[] = L"文本文件 (*.txt)\0*.txt\0所有文件 (*.*)\0*.*\0";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner.Native().window;
  dialog.lpstrFilter = kFilter;
  dialog.lpstrFile = path.data();
  const std::wstring documents = DocumentsFolder();
  if (!documents.empty()) dialog.lpstrInitialDir = documents.c_str();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = L"保存结果";
  dialog.lpstrDefExt = L"txt";
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  return Wtf8FromWide(path.data());
}

}  // namespace quillane
