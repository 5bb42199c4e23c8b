/*
 * Runs an editable drop-down that holds the chosen folder and offers the usual starting places. A
 * pick from the list, Enter on a typed path and SetPath all end in ChooseFolder, which stores the
 * path, shows it and passes it to the linked tree. The tree reports its own choices through the
 * same method with fromTree set, which stops the two from calling each other in turn. Typing alone
 * changes the text but not the stored path.
 */
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "ShellControls.h"
#include "ShellFolders.h"
#include "WideText.h"

namespace quillane {
namespace {

constexpr DWORD kComboStyle = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::wstring result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
  // The buffer has to be freed even when the call fails, and CoTaskMemFree accepts null.
  CoTaskMemFree(path);
  return result;
}

std::wstring DisplayName(const std::wstring& path) {
  SHFILEINFOW info{};
  SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME);
  // The structure starts zeroed, so a failed call also falls back to the path.
  return info.szDisplayName[0] != L'\0' ? info.szDisplayName : path;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set and would pass the directory test if it were not
  // ruled out first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring DesktopPath() {
  const std::wstring desktop = KnownFolder(FOLDERID_Desktop);
  return IsFolder(desktop) ? desktop : KnownFolder(FOLDERID_Profile);
}

// A typed path in the system's own form: backslashes between the names, and without the
// double quotes that Explorer's "copy as path" puts around it (no name holds one).
std::wstring TypedForm(std::wstring path) {
  // The size test matters for a lone quote, which is both first and last. A quoted "C:/Data"
  // becomes C:\Data.
  if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
    path = path.substr(1, path.size() - 2);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

}  // namespace

std::vector<ShellPlace> ShellPlaces() {
  std::vector<ShellPlace> places;
  for (const std::wstring& known : {DesktopPath(), KnownFolder(FOLDERID_Documents)})
    if (IsFolder(known)) places.push_back({known, DisplayName(known)});
  wchar_t drives[512]{};
  const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(drives)), drives);
  for (const wchar_t* drive = drives; length != 0 && *drive != L'\0'; drive += wcslen(drive) + 1)
    places.push_back({drive, DisplayName(drive)});
  return places;
}

std::string DesktopFolder() { return Wtf8FromWide(DesktopPath()); }

ShellComboNative::ShellComboNative(HWND combo) : TNativeControl(combo) {
  for (const ShellPlace& place : ShellPlaces()) {
    // places_ and the list must keep the same order, because Command uses the list index to look
    // up the path. Adding CBS_SORT to the style would break that.
    places_.push_back(place.path);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(place.path.c_str()));
  }
}

void ShellComboNative::ChooseFolder(const std::wstring& chosen, bool fromTree) {
  path = chosen;
  SetWindowTextW(window, chosen.c_str());
  if (!fromTree && tree != nullptr) tree->SelectFolder(chosen);
}

std::wstring ShellComboNative::TypedPath() const { return TypedForm(WindowText(window)); }

void ShellComboNative::Command(WORD code) {
  // Sent when an item is accepted, so moving through the open list with the arrow keys chooses
  // nothing yet.
  if (code != CBN_SELENDOK) return;
  const LRESULT index = SendMessageW(window, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives a negative value when no item is selected.
  if (index >= 0 && static_cast<size_t>(index) < places_.size())
    ChooseFolder(places_[static_cast<size_t>(index)]);
}

bool ShellComboNative::TakeKey(WPARAM key) {
  // Enter in the open list picks the item; in the box it chooses the typed path.
  if (key != VK_RETURN || SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0)) return false;
  // The path is stored whether or not such a folder exists; the tree keeps its selection if it
  // cannot find it.
  ChooseFolder(TypedPath());
  return true;
}

TShellComboBox::TShellComboBox(TWinControl* parent)
    : TControl(parent, new ShellComboNative(CreateChildWindow(parent, WC_COMBOBOXW, kComboStyle)),
               true) {
  SendMessageW(Native().window, CB_SETMINVISIBLE, 12, 0);
}

void TShellComboBox::SetShellTreeView(TShellTreeView* tree) {
  // Each side calls the other through a plain pointer and neither owns the other, so both must
  // stay alive while they are linked. The tree must not be null.
  auto& combo = NativeOf<ShellComboNative>(*this);
  auto& treeNative = NativeOf<ShellTreeNative>(*tree);
  combo.tree = &treeNative;
  treeNative.combo = &combo;
}

std::string TShellComboBox::Path() const {
  return Wtf8FromWide(NativeOf<ShellComboNative>(*this).path);
}

void TShellComboBox::SetPath(const std::string& path) {
  NativeOf<ShellComboNative>(*this).ChooseFolder(WideFromWtf8(path));
}

std::u16string TShellComboBox::Text() const { return Caption(); }

std::string TShellComboBox::TypedPath() const {
  return Wtf8FromWide(NativeOf<ShellComboNative>(*this).TypedPath());
}

void TShellComboBox::SetText(std::u16string_view text) { SetCaption(text); }

}  // namespace quillane
