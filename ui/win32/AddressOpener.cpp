#include "AddressOpener.h"

#include <windows.h>
#include <shellapi.h>

#include "Application.h"
#include "NativeControl.h"

namespace quillane {

// The shell's default action for the address, owned by the main form; the result is not
// looked at.
void OpenAddress(std::u16string_view address) {
  const HWND owner = Application != nullptr && Application->MainForm() != nullptr
                         ? Application->MainForm()->Native().window
                         : nullptr;
  ShellExecuteW(owner, nullptr, WideText(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace quillane
