#include "SaveDialog.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "NativeControl.h"
#include "WideText.h"

namespace quillane {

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
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = L"保存结果";
  dialog.lpstrDefExt = L"txt";
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  return Wtf8FromWide(path.data());
}

}  // namespace quillane
