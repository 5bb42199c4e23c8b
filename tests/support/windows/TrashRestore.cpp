/*
 * Restores a deleted file through the shell's own view of the Recycle Bin. RestoreFromTrash binds
 * to the bin, walks its items and compares each one's name and former folder with the wanted path.
 * For a match, Restore drives the item's context menu, and success is judged by the file being
 * back on disk.
 */
#include "TrashRestore.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "WideText.h"

namespace {

// Releases its COM pointer at the end of the scope, so early returns need no cleanup; a pointer
// that was never filled is skipped.
template <typename Interface>
struct Held {
  ~Held() {
    if (pointer != nullptr) pointer->Release();
  }
  Interface* pointer = nullptr;
};

// Gives one column's text, or an empty string on failure. StrRetToStrW allocates the text, so it
// is copied and then freed here.
std::wstring Detail(IShellFolder2& bin, PCUITEMID_CHILD item, UINT column) {
  SHELLDETAILS details{};
  wchar_t* text = nullptr;
  if (FAILED(bin.GetDetailsOf(item, column, &details)) ||
      FAILED(StrRetToStrW(&details.str, item, &text)))
    return {};
  std::wstring result = text;
  CoTaskMemFree(text);
  return result;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The Recycle Bin's restore: its verb "undelete", or where the bin knows no verbs (Wine, which
// takes the verb for done), the first item of its menu, which is its restore.
bool Restore(IContextMenu& menu, const std::wstring& path) {
  CMINVOKECOMMANDINFO invoke{};
  invoke.cbSize = sizeof invoke;
  invoke.lpVerb = "undelete";
  // A successful call is not enough; the file must exist again before the menu is left alone.
  if (SUCCEEDED(menu.InvokeCommand(&invoke)) && Exists(path)) return true;
  HMENU items = CreatePopupMenu();
  if (SUCCEEDED(menu.QueryContextMenu(items, 0, 1, 0x7FFF, CMF_NORMAL)) &&
      GetMenuItemCount(items) > 0) {
    // A menu command is invoked by its offset from the first id, given as 1 above: id 1 becomes 0.
    invoke.lpVerb = MAKEINTRESOURCEA(GetMenuItemID(items, 0) - 1);
    menu.InvokeCommand(&invoke);
  }
  DestroyMenu(items);
  return Exists(path);
}

}  // namespace

bool RestoreFromTrash(const std::string& path) {
  const std::wstring wide = quillane::WideFromWtf8(path);
  // Splits C:\a\b.txt into the folder C:\a and the name b.txt, to match the bin's two columns.
  const size_t separator = wide.find_last_of(L'\\');
  const std::wstring folder = wide.substr(0, separator);
  const std::wstring name = wide.substr(separator + 1);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Held<IShellFolder> desktop;
  Held<IShellFolder2> bin;
  Held<IEnumIDList> items;
  PIDLIST_ABSOLUTE binPlace = nullptr;
  // Each step needs the one before, and the first failure ends the chain. EnumObjects is held to
  // S_OK because S_FALSE, its answer when there is nothing to list, also passes as success.
  if (FAILED(SHGetDesktopFolder(&desktop.pointer)) ||
      FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &binPlace)) ||
      FAILED(desktop.pointer->BindToObject(binPlace, nullptr, IID_IShellFolder2,
                                           reinterpret_cast<void**>(&bin.pointer))) ||
      bin.pointer->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items.pointer) !=
          S_OK) {
    // binPlace may still be null here, which CoTaskMemFree accepts.
    CoTaskMemFree(binPlace);
    return false;
  }
  CoTaskMemFree(binPlace);
  // Columns 0 and 1 of the bin: the name and the folder it was deleted from.
  PITEMID_CHILD item = nullptr;
  bool restored = false;
  // `restored` is tested first, so no further item is fetched that would then need freeing.
  while (!restored && items.pointer->Next(1, &item, nullptr) == S_OK) {
    // The name must match exactly, while the folder is compared without regard to case.
    if (Detail(*bin.pointer, item, 0) == name &&
        lstrcmpiW(Detail(*bin.pointer, item, 1).c_str(), folder.c_str()) == 0) {
      Held<IContextMenu> menu;
      if (SUCCEEDED(bin.pointer->GetUIObjectOf(nullptr, 1, const_cast<PCUITEMID_CHILD*>(&item),
                                               IID_IContextMenu, nullptr,
                                               reinterpret_cast<void**>(&menu.pointer))))
        restored = Restore(*menu.pointer, wide);
    }
    CoTaskMemFree(item);
  }
  return restored;
}
