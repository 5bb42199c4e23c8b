#pragma once

#include <string>

#include "Control.h"
#include "Memo.h"

namespace quillane {

class TShellComboBox;

// The folder tree of the file system: folders only, hidden ones included. A folder made
// current in it, by mouse or by key, is the chosen folder of its linked combo box. The current
// folder is renamed in place after F2 or "重命名" of the context menu; a click on it only
// chooses it again.
class TShellTreeView : public TControl {
 public:
  explicit TShellTreeView(TWinControl* parent);
  // The current folder's path, in the system's bytes; empty when none is current.
  std::string Path() const;
  void SetIndent(int pixels);
  // Whether the top level shows lines and expanders.
  bool ShowRoot() const;
  void SetShowRoot(bool show);
  // Edits the current folder's label in place to `label` and ends the edit with Enter, as the
  // user does: the folder is renamed, and a chosen folder at or below it follows.
  void EditLabel(std::u16string_view label);
  // Whether the box that renames a folder is open.
  bool EditingLabel() const;
  // Closes that box without renaming, as Escape does.
  void CancelLabelEdit();
  // A press and release of the left mouse button on the current folder's label, as a user
  // gives it; what follows it comes as the message loop runs.
  void ClickCurrentFolder();
  // The context menu as it opens over the current folder: each item's caption, without its
  // access key, and whether it can be chosen.
  std::vector<TMenuItem> ContextMenu();
  // Chooses the item captioned `caption` of the context menu, as a click on it does.
  void ChooseFromContextMenu(std::u16string_view caption);
};

// The chosen folder as a path the user can type (chosen with Enter) or pick from places;
// linked to a tree, each shows the folder chosen in the other.
class TShellComboBox : public TControl {
 public:
  explicit TShellComboBox(TWinControl* parent);
  void SetShellTreeView(TShellTreeView* tree);
  // The chosen folder's path, in the system's bytes; empty when none is chosen.
  std::string Path() const;
  void SetPath(const std::string& path);
  // The text in the box, which only Enter or a pick makes the chosen folder.
  std::u16string Text() const;
  // That text as the path Enter would choose, in the system's bytes.
  std::string TypedPath() const;
  void SetText(std::u16string_view text);
};

// The user's desktop folder, or the home folder when there is no desktop.
std::string DesktopFolder();

}  // namespace quillane
