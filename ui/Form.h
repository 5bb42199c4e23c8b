#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Control.h"

namespace quillane {

// A top-level window whose closing follows the application's ending rules: during a running
// command it stays shown and served until the command has returned. Placed in the centre of
// the desktop when first shown.
class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  // A fixed client area: the user can neither resize nor maximise the window.
  void SetClientSize(int width, int height);
  bool Resizable() const;
  bool HasMinimizeButton() const;
  bool HasMaximizeButton() const;
  void SetColor(TColor color);
  // Pictures among the program's resources, one per icon size.
  void SetIcon(const std::vector<std::string>& pictures);
  std::vector<int> IconSizes() const;

  void Show();
  // As the close box does: the main form's closing ends the program.
  void Close();

  // The control that has the focus, or would have it once the window is active.
  TControl* ActiveControl() const;
  // A key press sent to the focused control, as from the keyboard.
  void PressKey(TKey key);
  // Runs `call` once from message processing after `milliseconds`; dropped if the form goes first.
  void PostCall(std::function<void()> call, int milliseconds = 0);

  // Runs `command` when `key` is pressed anywhere in the form, before its focused control
  // sees the key.
  void SetShortcut(TKey key, std::function<void()> command);
  // Runs the command of `key`; false when it has none. For the back ends.
  bool RunShortcut(TKey key);

  // Runs when a form other than the main one is closed: it is hidden, not destroyed.
  std::function<void()> OnClose;

 private:
  // Keeps `command` for `key`; SetShortcut does what the back end needs besides.
  void BindShortcut(TKey key, std::function<void()> command);
  std::vector<std::pair<TKey, std::function<void()>>> shortcuts_;
};

}  // namespace quillane
