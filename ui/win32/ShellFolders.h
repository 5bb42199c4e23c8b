#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "NativeControl.h"

namespace quillane {

class ShellComboNative;

// A place at the top of the folder picker: the desktop, the documents folder, each drive.
struct ShellPlace {
  std::wstring path;
  std::wstring label;
};
std::vector<ShellPlace> ShellPlaces();

// The folder tree: folders only, hidden ones included, each branch read when it is first
// opened. The folder made current, however it became current, is chosen in the linked box.
class ShellTreeNative : public TNativeControl {
 public:
  explicit ShellTreeNative(HWND tree);
  // Shows the folder and makes it current, opening its ancestors; nothing when not found.
  void SelectFolder(const std::wstring& path);
  std::wstring CurrentPath() const;
  LRESULT Notify(const NMHDR& header) override;
  bool TakeKey(WPARAM key) override;
  // Opens the box that renames the current folder; null when there is none to rename.
  HWND StartRename();

  // An item of the context menu.
  struct MenuEntry {
    std::wstring caption;  // with its access key
    bool enabled = true;
    std::function<void()> run;
  };
  std::vector<MenuEntry> MenuEntries();
  void ShowMenu(POINT screen);

  ShellComboNative* combo = nullptr;

 private:
  struct Folder {
    std::wstring path;
    bool read = false;
  };
  HTREEITEM AddFolder(HTREEITEM parent, std::wstring path, const std::wstring& label, int icon,
                      int openIcon);
  void ReadBranch(HTREEITEM item);
  HTREEITEM ChildNamed(HTREEITEM item, const std::wstring& name) const;
  Folder& FolderOf(HTREEITEM item) const;
  void Chosen(HTREEITEM item);
  // Renames the folder to the label the user typed; false leaves the label as it was.
  bool Renamed(const TVITEMW& edited);

  mutable std::vector<Folder> folders_;  // indexed by each item's lParam
  int folderIcon_ = 0;
  int openFolderIcon_ = 0;
  bool selecting_ = false;  // the box is showing its folder here
  bool renaming_ = false;   // the user asked for the box that renames a folder
};

// The chosen folder as a path the user can type (chosen with Enter) or pick from the places.
class ShellComboNative : public TNativeControl {
 public:
  explicit ShellComboNative(HWND combo);
  // Chooses a folder; `fromTree` keeps the tree from being asked to show it again.
  void ChooseFolder(const std::wstring& path, bool fromTree = false);
  // The text in the box as the path Enter chooses.
  std::wstring TypedPath() const;
  void Command(WORD code) override;
  bool TakeKey(WPARAM key) override;

  ShellTreeNative* tree = nullptr;
  std::wstring path;

 private:
  std::vector<std::wstring> places_;
};

}  // namespace quillane
