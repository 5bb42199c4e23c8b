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

// Undo keeps it in the Recycle Bin. No question of the shell's own after the program's, but its
// warning when a file would be destroyed instead of recycled (too big for the bin, a network
// drive), which the user can refuse.
constexpr DWORD kFlags =
    FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING | FOF_SILENT | FOF_NOERRORUI;

// Through IFileOperation, as the shell itself recycles; E_NOTIMPL where the system lacks it
// (Wine).
HRESULT RecycleThroughFileOperation(const std::wstring& path, bool& aborted) {
  ComPointer<IFileOperation> operation;
  ComPointer<IShellItem> item;
  HRESULT result = CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                                    reinterpret_cast<void**>(&operation));
  if (SUCCEEDED(result)) result = operation->SetOperationFlags(kFlags | FOFX_RECYCLEONDELETE);
  if (SUCCEEDED(result))
    result = SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem,
                                         reinterpret_cast<void**>(&item));
  if (SUCCEEDED(result)) result = operation->DeleteItem(item.pointer, nullptr);
  if (SUCCEEDED(result)) result = operation->PerformOperations();
  BOOL anyAborted = FALSE;
  if (SUCCEEDED(result) && SUCCEEDED(operation->GetAnyOperationsAborted(&anyAborted)))
    aborted = anyAborted != FALSE;
  return result;
}

// The older shell call, with the same flags, where IFileOperation cannot do it.
HRESULT RecycleThroughShFileOperation(const std::wstring& path, bool& aborted) {
  std::wstring from = path;
  from.push_back(L'\0');  // a list of names, ended by an empty one
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = static_cast<FILEOP_FLAGS>(kFlags);
  const int result = SHFileOperationW(&operation);
  aborted = operation.fAnyOperationsAborted != FALSE;
  return result == 0 ? S_OK : E_FAIL;
}

}  // namespace

bool MoveToTrash(const std::string& path, std::string& problem) {
  const std::wstring wide = WideFromWtf8(path);
  if (GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
    problem = std::strerror(ErrnoOfSystemError(GetLastError()));
    return false;
  }
  ApartmentForThisCall apartment;
  bool aborted = false;
  HRESULT result = RecycleThroughFileOperation(wide, aborted);
  if (result == E_NOTIMPL || result == REGDB_E_CLASSNOTREG)
    result = RecycleThroughShFileOperation(wide, aborted);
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
