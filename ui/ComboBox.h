#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Control.h"

namespace quillane {

// A drop-down list of fixed choices; the user picks one, never types.
class TComboBox : public TControl {
 public:
  explicit TComboBox(TWinControl* parent);
  void SetItems(const std::vector<std::u16string>& items);
  // The chosen item, -1 for none.
  int ItemIndex() const;
  // Chooses as the program does: OnChange does not run.
  void SetItemIndex(int index);
  // Chooses item `index` as the user does from the list: OnChange runs.
  void Choose(int index);
  std::function<void()> OnChange;
};

}  // namespace quillane
