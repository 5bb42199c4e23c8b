#pragma once

#include <functional>
#include <vector>

#include "Control.h"

namespace quillane {

// An item the program adds to a context menu.
struct TMenuItem {
  std::u16string Caption;
  bool Enabled = true;
  std::function<void()> OnClick;
};

// Lines of text the user may edit; Tab moves the focus on. Long lines do not wrap: both
// scroll bars are shown.
class TMemo : public TControl {
 public:
  explicit TMemo(TWinControl* parent);
  // Appends `line` as a line of its own: a final empty line is where it goes, and it leaves
  // one behind it. The caret moves to the end, and the view with it, so the line is seen.
  // The line cannot be undone, and the user's edits before it no longer can either.
  void AppendLine(std::u16string_view line);
  // Whether line `line` (from 0) is wholly in view.
  bool LineInView(int line) const;
  std::vector<std::u16string> Lines() const;
  // Lines held now, a final empty line not counted.
  int LineCount() const;
  std::u16string Text() const;
  void SetText(std::u16string_view text);
  bool ReadOnly() const;
  bool WordWrap() const;
  // Whether the memo would take `c` as the end of a line or a block of text.
  static bool BreaksLine(char16_t c);

  // Asked as the context menu opens over line `line` (from 0; the caret's line when it is
  // opened from the keyboard) for the items that follow the memo's own edit items.
  std::function<std::vector<TMenuItem>(int line)> OnLineMenu;
  // A double click on line `line`, after the memo's own (which selects a word).
  std::function<void(int line)> OnLineDoubleClick;

  // The context menu as it opens over `line`: each item's caption, without its access key, and
  // whether it can be chosen; a separator has an empty caption.
  std::vector<TMenuItem> ContextMenu(int line);
  // Chooses the item captioned `caption` (as ContextMenu gives it) of the context menu opened
  // over `line`, as a click on it does.
  void ChooseFromContextMenu(int line, std::u16string_view caption);
  // A double click of the left button at the start of line `line`.
  void DoubleClickLine(int line);
};

}  // namespace quillane
