#include "AddressOpener.h"

#include <windows.h>
#include <shellapi.h>

#include "Application.h"
#include "NativeControl.h"
#include "WideText.h"

namespace quillane {

namespace {

HWND MainFormWindow() {
  return Application != nullptr && Application->MainForm() != nullptr
             ? Application->MainForm()->Native().window
             : nullptr;
}

}  // namespace

// The shell's default action for the address, owned by the main form; the result is not
// looked at.
void OpenAddress(std::u16string_view address) {
  ShellExecuteW(MainFormWindow(), nullptr, WideText(address).c_str(), nullptr, nullptr,
                SW_SHOWNORMAL);
}

void ShowInFolder(const std::string& file) {
  const std::wstring arguments = L"/select,\"" + WideFromWtf8(file) + L"\"";
  ShellExecuteW(MainFormWindow(), nullptr, L"explorer.exe", arguments.c_str(), nullptr,
                SW_SHOWNORMAL);
}

}  // namespace quillane
