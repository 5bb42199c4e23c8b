/*
 * Shows folders as a tree that reads a branch from disk when it is opened, and keeps the current
 * folder in step with the linked box. Each item carries an index into folders_, where its full
 * path and read flag are kept. The user's choices arrive as notifications and go to the box
 * through Chosen, while the box's choices come in through SelectFolder, which sets selecting_ so
 * that they are not reported back. A rename opens the label editor through StartRename, and the
 * notification that ends the edit renames the folder on disk.
 */
#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>

#include "ShellControls.h"
#include "ShellFolders.h"
#include "WideText.h"

namespace quillane {
namespace {

// A folder's label can be edited in place, which renames the folder.
constexpr DWORD kTreeStyle = WS_TABSTOP | TVS_HASBUTTONS | TVS_SHOWSELALWAYS | TVS_EDITLABELS;

// The long form reads folders whatever the length of their path.
std::wstring LongForm(const std::wstring& folder) {
  // C:\Data becomes \\?\C:\Data, and \\server\share becomes \\?\UNC\server\share. Windows does not
  // tidy up a path with this prefix, so the input has to be absolute and written with backslashes.
  if (folder.starts_with(L"\\\\?\\")) return folder;
  if (folder.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + folder.substr(2);
  return L"\\\\?\\" + folder;
}

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
  return folder.ends_with(L'\\') ? folder + name : folder + L'\\' + name;
}

std::vector<std::wstring> SubfolderNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry{};
  const HANDLE listing =
      FindFirstFileExW(Joined(LongForm(folder), L"*").c_str(), FindExInfoBasic, &entry,
                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // A folder that cannot be read gives the same empty list as one without subfolders.
  if (listing == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    // The listing includes the folder itself and its parent under these two names; as items they
    // would let the tree be opened without end.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." && name != L"..")
      names.push_back(name);
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  // As the shell sorts them: numbers by value, letters without regard to case.
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return StrCmpLogicalW(a.c_str(), b.c_str()) < 0;
  });
  return names;
}

int SystemIcon(const std::wstring& path, UINT flags) {
  // With SHGFI_USEFILEATTRIBUTES among the flags the path need not exist, and the icon follows
  // from the directory attribute alone. Without it the shell looks at the real folder.
  SHFILEINFOW info{};
  SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                 SHGFI_SYSICONINDEX | SHGFI_SMALLICON | flags);
  return info.iIcon;
}

// The folder's parts after `base`, split at either slash; empty ones dropped.
std::vector<std::wstring> PartsAfter(const std::wstring& path, size_t base) {
  std::vector<std::wstring> parts;
  std::wstring part;
  // Runs one step past the last character so that the final part is stored too. For C:\Data\\Old
  // and a base of 2 the parts are Data and Old.
  for (size_t i = base; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == L'\\' || path[i] == L'/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += path[i];
    }
  }
  return parts;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  // An ordinal comparison does not depend on the user's language, which suits file names.
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether `place` is `path` or one of its ancestors; `rest` is where the remainder starts.
bool Contains(const std::wstring& place, const std::wstring& path, size_t& rest) {
  std::wstring trimmed = place;
  while (trimmed.size() > 1 && trimmed.back() == L'\\') trimmed.pop_back();
  if (path.size() < trimmed.size() || !SameName(path.substr(0, trimmed.size()), trimmed))
    return false;
  rest = trimmed.size();
  return rest == path.size() || path[rest] == L'\\' || path[rest] == L'/';
}

}  // namespace

ShellTreeNative::ShellTreeNative(HWND tree) : TNativeControl(tree) {
  SHFILEINFOW info{};
  // This is the system's shared list of small icons, and the indexes from SystemIcon point into
  // it. A tree view does not destroy its image list, so the shared one outlives the control.
  const auto icons = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  TreeView_SetImageList(tree, icons, TVSIL_NORMAL);
  folderIcon_ = SystemIcon(L"folder", SHGFI_USEFILEATTRIBUTES);
  openFolderIcon_ = SystemIcon(L"folder", SHGFI_USEFILEATTRIBUTES | SHGFI_OPENICON);
  for (const ShellPlace& place : ShellPlaces())
    AddFolder(TVI_ROOT, place.path, place.label, SystemIcon(place.path, 0),
              SystemIcon(place.path, SHGFI_OPENICON));
}

HTREEITEM ShellTreeNative::AddFolder(HTREEITEM parent, std::wstring path, const std::wstring& label,
                                     int icon, int openIcon) {
  // The entry is added first so that its index can go into the item. Entries are never removed,
  // even when their items are, because that would shift the indexes other items hold. Growing the
  // vector can move its entries, so a reference from FolderOf must not be kept across this call.
  folders_.push_back({std::move(path)});
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = const_cast<wchar_t*>(label.c_str());
  insert.item.lParam = static_cast<LPARAM>(folders_.size() - 1);
  insert.item.cChildren = 1;  // until the branch is read
  insert.item.iImage = icon;
  insert.item.iSelectedImage = openIcon;
  return TreeView_InsertItem(window, &insert);
}

// The item must be a live one of this tree: if it cannot be read, lParam stays 0 and the first
// entry comes back.
ShellTreeNative::Folder& ShellTreeNative::FolderOf(HTREEITEM item) const {
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  TreeView_GetItem(window, &data);
  return folders_.at(static_cast<size_t>(data.lParam));
}

void ShellTreeNative::ReadBranch(HTREEITEM item) {
  // Read again each time: a folder made since the last reading shows up. Taking away the
  // current folder's item makes the tree select another one, which the user did not choose.
  const bool wasSelecting = selecting_;
  selecting_ = true;
  // Asks for the first child each time, since the handle just deleted can no longer lead to its
  // sibling. Deleting an item takes everything below it along.
  for (HTREEITEM child; (child = TreeView_GetChild(window, item)) != nullptr;)
    TreeView_DeleteItem(window, child);
  // Restored, not cleared, so that a reading made while the flag was already set does not end that
  // state early.
  selecting_ = wasSelecting;
  // A copy, because AddFolder may move the entries of folders_ while the names are being added.
  // The entry is looked up afresh afterwards for the same reason.
  const std::wstring folder = FolderOf(item).path;
  const std::vector<std::wstring> names = SubfolderNames(folder);
  for (const std::wstring& name : names)
    AddFolder(item, Joined(folder, name), name, folderIcon_, openFolderIcon_);
  FolderOf(item).read = true;
  TVITEMW data{};
  data.mask = TVIF_CHILDREN;
  data.hItem = item;
  // Without subfolders the expand button goes away.
  data.cChildren = names.empty() ? 0 : 1;
  TreeView_SetItem(window, &data);
}

HTREEITEM ShellTreeNative::ChildNamed(HTREEITEM item, const std::wstring& name) const {
  for (HTREEITEM child = TreeView_GetChild(window, item); child != nullptr;
       child = TreeView_GetNextSibling(window, child)) {
    const std::wstring& path = FolderOf(child).path;
    // In C:\Data\Old the last backslash is at 7, so the name starts at 8. Without a backslash,
    // npos plus 1 wraps to 0 and the whole text is compared.
    if (SameName(path.substr(path.find_last_of(L'\\') + 1), name)) return child;
  }
  return nullptr;
}

void ShellTreeNative::SelectFolder(const std::wstring& path) {
  // The place holding the folder most closely: the desktop before the drive it lies on.
  HTREEITEM item = nullptr;
  size_t rest = 0;
  for (HTREEITEM root = TreeView_GetRoot(window); root != nullptr;
       root = TreeView_GetNextSibling(window, root)) {
    size_t at = 0;
    if (Contains(FolderOf(root).path, path, at) && (item == nullptr || at > rest)) {
      item = root;
      rest = at;
    }
  }
  if (item == nullptr) return;
  for (const std::wstring& part : PartsAfter(path, rest)) {
    if (part == L".") continue;
    // A name not found among items read earlier leads to one fresh reading, so a folder made since
    // then is still found.
    HTREEITEM child = FolderOf(item).read ? ChildNamed(item, part) : nullptr;
    if (child == nullptr) {
      ReadBranch(item);
      child = ChildNamed(item, part);
    }
    // Branches opened on the way stay open, but the selection does not change.
    if (child == nullptr) return;
    // The branch has been read by now, so the expanding notification leaves it alone. Another
    // reading at this point would delete the item that child refers to.
    TreeView_Expand(window, item, TVE_EXPAND);
    item = child;
  }
  // The tree reports the new selection from within the next call. Without the flag, Chosen would
  // replace the path in the box with the tree's own spelling of it.
  selecting_ = true;
  TreeView_SelectItem(window, item);
  selecting_ = false;
  TreeView_EnsureVisible(window, item);
}

std::wstring ShellTreeNative::CurrentPath() const {
  const HTREEITEM item = TreeView_GetSelection(window);
  return item == nullptr ? std::wstring() : FolderOf(item).path;
}

void ShellTreeNative::Chosen(HTREEITEM item) {
  // The item is null when the tree is left without a selection; the box then keeps its folder.
  if (!selecting_ && combo != nullptr && item != nullptr)
    combo->ChooseFolder(FolderOf(item).path, true);
}

bool ShellTreeNative::Renamed(const TVITEMW& edited) {
  if (edited.pszText == nullptr || edited.pszText[0] == L'\0') return false;  // cancelled
  Folder& folder = FolderOf(edited.hItem);
  // Only the last part changes: C:\Data\Old with the label New gives C:\Data\New.
  const std::wstring renamed =
      folder.path.substr(0, folder.path.find_last_of(L'\\') + 1) + edited.pszText;
  // The move comes before any change to the entry, so a refused rename, such as one to a name
  // already taken, leaves the stored path matching the disk.
  if (!MoveFileW(LongForm(folder.path).c_str(), LongForm(renamed).c_str())) return false;
  folder.path = renamed;
  // The folders below carry the old path: they are read again when the branch next opens.
  TreeView_Expand(window, edited.hItem, TVE_COLLAPSE | TVE_COLLAPSERESET);
  // The collapse above has removed the child items. If the flag stayed set, opening the branch
  // would not read them back.
  folder.read = false;
  TVITEMW data{};
  data.mask = TVIF_CHILDREN;
  data.hItem = edited.hItem;
  // The button returns even if the folder has no subfolders; the next reading settles that.
  data.cChildren = 1;
  TreeView_SetItem(window, &data);
  // The box still holds the old path when the renamed folder is the current one, so it is chosen
  // again under its new path.
  if (edited.hItem == TreeView_GetSelection(window)) Chosen(edited.hItem);
  return true;
}

LRESULT ShellTreeNative::Notify(const NMHDR& header) {
  // The meaning of the result depends on the code: FALSE lets a branch open, TRUE keeps a label
  // edit from starting, TRUE at the end of an edit accepts the new label, and a nonzero value for
  // a click stops the tree's default handling.
  switch (header.code) {
    case TVN_ITEMEXPANDINGW: {
      const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
      if (change.action == TVE_EXPAND && !FolderOf(change.itemNew.hItem).read)
        ReadBranch(change.itemNew.hItem);
      return FALSE;
    }
    case TVN_BEGINLABELEDITW:
      // Only when asked for: the tree itself opens the box on a click on the current folder,
      // which the user gives to choose that folder again. The places at the top are the
      // system's, not folders to rename.
      return !renaming_ ||
             TreeView_GetParent(
                 window, reinterpret_cast<const NMTVDISPINFOW&>(header).item.hItem) == nullptr;
    case TVN_ENDLABELEDITW:
      return Renamed(reinterpret_cast<const NMTVDISPINFOW&>(header).item);
    case TVN_SELCHANGEDW:
      Chosen(reinterpret_cast<const NMTREEVIEWW&>(header).itemNew.hItem);
      return 0;
    case NM_CLICK:
    case NM_RCLICK: {
      // The header carries no position, so the cursor's is used, turned into the tree's
      // coordinates for the hit test.
      TVHITTESTINFO hit{};
      GetCursorPos(&hit.pt);
      ScreenToClient(window, &hit.pt);
      const HTREEITEM item = TreeView_HitTest(window, &hit);
      // Clicks on the expand button, the indent or the space beside the label do not count as
      // clicks on the folder.
      if (item == nullptr || (hit.flags & TVHT_ONITEM) == 0) return 0;
      // A right click makes the folder current as a left click does; a click on the current
      // folder chooses it again, after a typed path chose another.
      if (item == TreeView_GetSelection(window)) {
        // Selecting the current item again would send no change notification, so the choice is
        // reported directly. For another item the selection change does that.
        Chosen(item);
      } else if (header.code == NM_RCLICK) {
        TreeView_SelectItem(window, item);
      }
      if (header.code != NM_RCLICK) return 0;
      // ShowMenu takes screen coordinates, so the point is turned back.
      ClientToScreen(window, &hit.pt);
      ShowMenu(hit.pt);
      return TRUE;
    }
    default:
      return 0;
  }
}

bool ShellTreeNative::TakeKey(WPARAM key) {
  if (TreeView_GetEditControl(window) != nullptr) return false;  // keys of the rename box
  if (key == VK_F2) {
    StartRename();
    return true;
  }
  if (key == VK_APPS) {  // the context menu from the keyboard, at the current folder
    RECT label{};
    const HTREEITEM item = TreeView_GetSelection(window);
    // The key counts as taken even when there is no item or no visible label to place the menu at.
    if (item == nullptr || !TreeView_GetItemRect(window, item, &label, TRUE)) return true;
    POINT at{label.left, label.bottom};
    ClientToScreen(window, &at);
    ShowMenu(at);
    return true;
  }
  return false;
}

HWND ShellTreeNative::StartRename() {
  const HTREEITEM item = TreeView_GetSelection(window);
  if (item == nullptr) return nullptr;
  // A tree view must have the focus before it is asked to edit a label.
  SetFocus(window);
  // The tree asks for permission from within the call below, so the flag is needed only that long.
  // Notify still refuses a place at the top, and the editor is then null.
  renaming_ = true;
  const HWND editor = TreeView_EditLabel(window, item);
  renaming_ = false;
  return editor;
}

std::vector<ShellTreeNative::MenuEntry> ShellTreeNative::MenuEntries() {
  // The entry is greyed under the same rule by which Notify refuses an edit: nothing selected, or
  // a place at the top. Its action captures this object, so entries must not outlive the control.
  const HTREEITEM item = TreeView_GetSelection(window);
  return {{L"重命名(&M)", item != nullptr && TreeView_GetParent(window, item) != nullptr,
           [this] { StartRename(); }}};
}

void ShellTreeNative::ShowMenu(POINT at) {
  std::vector<MenuEntry> entries = MenuEntries();
  const HMENU menu = CreatePopupMenu();
  // Command numbers start at 1 because TrackPopupMenu returns 0 when nothing is picked; number 1
  // stands for entries[0].
  for (size_t i = 0; i < entries.size(); ++i)
    AppendMenuW(menu, entries[i].enabled ? MF_STRING : MF_STRING | MF_GRAYED, i + 1,
                entries[i].caption.c_str());
  const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                    at.y, 0, window, nullptr);
  DestroyMenu(menu);
  if (chosen > 0 && entries[static_cast<size_t>(chosen - 1)].run)
    entries[static_cast<size_t>(chosen - 1)].run();
}

TShellTreeView::TShellTreeView(TWinControl* parent)
    : TControl(parent,
               new ShellTreeNative(
                   CreateChildWindow(parent, WC_TREEVIEWW, kTreeStyle, WS_EX_CLIENTEDGE)),
               true) {}

std::string TShellTreeView::Path() const {
  return Wtf8FromWide(NativeOf<ShellTreeNative>(*this).CurrentPath());
}

void TShellTreeView::EditLabel(std::u16string_view label) {
  // Takes the same route as a user's rename: the editor is opened and filled, and ending the edit
  // with FALSE keeps the text, so the closing notification carries it to Renamed.
  const HWND editor = NativeOf<ShellTreeNative>(*this).StartRename();
  if (editor == nullptr) return;
  SetWindowTextW(editor, WideText(label).c_str());
  TreeView_EndEditLabelNow(Native().window, FALSE);
}

bool TShellTreeView::EditingLabel() const {
  return TreeView_GetEditControl(Native().window) != nullptr;
}

// TRUE discards the typed text, and Renamed then receives null and changes nothing.
void TShellTreeView::CancelLabelEdit() { TreeView_EndEditLabelNow(Native().window, TRUE); }

void TShellTreeView::ClickCurrentFolder() {
  const HWND tree = Native().window;
  RECT label{};
  if (!TreeView_GetItemRect(tree, TreeView_GetSelection(tree), &label, TRUE)) return;
  // The middle of the label: edges at 40 and 100 across, 16 and 32 down, give the point 70, 24.
  const LPARAM at = MAKELPARAM((label.left + label.right) / 2, (label.top + label.bottom) / 2);
  // Posted, not sent: the tree waits in a loop of its own for the release after a press.
  PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(tree, WM_LBUTTONUP, 0, at);
}

std::vector<TMenuItem> TShellTreeView::ContextMenu() {
  std::vector<TMenuItem> items;
  for (const ShellTreeNative::MenuEntry& entry : NativeOf<ShellTreeNative>(*this).MenuEntries()) {
    std::wstring plain = entry.caption;
    // Cuts the caption at its last access-key mark, so an ending such as (&M) is dropped; a
    // caption without one stays whole.
    if (const size_t key = plain.rfind(L"(&"); key != std::wstring::npos) plain.erase(key);
    items.push_back({LayerText(plain), entry.enabled, {}});
  }
  return items;
}

void TShellTreeView::ChooseFromContextMenu(std::u16string_view caption) {
  for (ShellTreeNative::MenuEntry& entry : NativeOf<ShellTreeNative>(*this).MenuEntries()) {
    std::wstring plain = entry.caption;
    if (const size_t key = plain.rfind(L"(&"); key != std::wstring::npos) plain.erase(key);
    // A greyed entry is passed over, and a caption that matches nothing has no effect.
    if (entry.enabled && LayerText(plain) == caption) return entry.run();
  }
}

void TShellTreeView::SetIndent(int pixels) { TreeView_SetIndent(Native().window, pixels); }

bool TShellTreeView::ShowRoot() const {
  return (GetWindowLongPtrW(Native().window, GWL_STYLE) & TVS_LINESATROOT) != 0;
}

void TShellTreeView::SetShowRoot(bool show) {
  LONG_PTR style = GetWindowLongPtrW(Native().window, GWL_STYLE);
  // Both styles are switched together because the tree ignores TVS_LINESATROOT without
  // TVS_HASLINES. The other style bits are kept.
  style = show ? style | TVS_LINESATROOT | TVS_HASLINES : style & ~(TVS_LINESATROOT | TVS_HASLINES);
  SetWindowLongPtrW(Native().window, GWL_STYLE, style);
}

}  // namespace quillane
