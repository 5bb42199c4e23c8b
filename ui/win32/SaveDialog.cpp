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
  return AskSavePath(owner, suggestedName, kTextSaveKind);
}

std::optional<std::string> AskSavePath(TForm& owner, std::u16string_view suggestedName,
                                       const TSaveKind& kind) {
  std::vector<wchar_t> path(32768, L'\0');
  const std::wstring suggested = WideText(suggestedName);
  suggested.copy(path.data(), path.size() - 1);
  const std::wstring extension = WideText(kind.Extension);
  const std::wstring pattern = L"*." + extension;
  std::wstring filter = WideText(kind.Description) + L" (" + pattern + L")";
  filter += L'\0' + pattern + L'\0' + L"所有文件 (*.*)" + L'\0' + L"*.*" + L'\0';
  const std::wstring title = WideText(kind.Title);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner.Native().window;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = path.data();
  const std::wstring documents = DocumentsFolder();
  if (!documents.empty()) dialog.lpstrInitialDir = documents.c_str();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = extension.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  return Wtf8FromWide(path.data());
}

}  // namespace quillane
