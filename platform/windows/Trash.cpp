#include "Trash.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstring>

#include "ComPointer.h"
#include "SystemErrors.h"
#include "WideText.h"

namespace quillane {
namespace {

// The shell's file operations want a single-threaded apartment; the window's thread is one
// already, and stays as it is.
class ApartmentForThisCall {
 public:
  ApartmentForThisCall() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ApartmentForThisCall() {
    if (entered_) CoUninitialize();
  }

 private:
  const bool entered_;
};

std::string HresultText(HRESULT result) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
  return std::string("系统错误 ") + text;
}

}  // namespace

bool MoveToTrash(const std::string& path, std::string& problem) {
  const std::wstring wide = WideFromWtf8(path);
  if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
    problem = std::strerror(ErrnoOfSystemError(GetLastError()));
    return false;
  }
  ApartmentForThisCall apartment;
  ComPointer<IFileOperation> operation;
  ComPointer<IShellItem> item;
  HRESULT result = CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                                    reinterpret_cast<void**>(&operation));
  // Undo keeps it in the Recycle Bin; no question of the shell's own after the program's, but
  // its warning when a file would be destroyed instead of recycled (too big, a network drive),
  // which the user can refuse.
  if (SUCCEEDED(result))
    result =
        operation->SetOperationFlags(FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_NOCONFIRMATION |
                                     FOF_WANTNUKEWARNING | FOF_SILENT | FOF_NOERRORUI);
  if (SUCCEEDED(result))
    result = SHCreateItemFromParsingName(wide.c_str(), nullptr, IID_IShellItem,
                                         reinterpret_cast<void**>(&item));
  if (SUCCEEDED(result)) result = operation->DeleteItem(item.pointer, nullptr);
  if (SUCCEEDED(result)) result = operation->PerformOperations();
  BOOL aborted = FALSE;
  if (SUCCEEDED(result)) operation->GetAnyOperationsAborted(&aborted);
  if (FAILED(result) || aborted) {
    problem = aborted ? "已取消" : HresultText(result);
    return false;
  }
  if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) {
    problem = "文件仍在原处";
    return false;
  }
  return true;
}

}  // namespace quillane
