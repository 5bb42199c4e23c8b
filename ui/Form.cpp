// What every back end shares of a form: its shortcuts.
#include "Form.h"

namespace quillane {

void TForm::BindShortcut(TKey key, std::function<void()> command) {
  for (auto& [bound, existing] : shortcuts_)
    if (bound == key) {
      existing = std::move(command);
      return;
    }
  shortcuts_.emplace_back(key, std::move(command));
}

bool TForm::RunShortcut(TKey key) {
  for (const auto& [bound, command] : shortcuts_)
    if (bound == key && command) {
      // A copy: the command may change the form's shortcuts.
      const std::function<void()> run = command;
      run();
      return true;
    }
  return false;
}

}  // namespace quillane
