#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Control.h"

namespace quillane {

// A list of entries in the order set, unsorted. It keeps the entries once: a taken snapshot
// stays as it was whatever happens to the list afterwards. The entries are not drawn: the
// one list box of this program is never seen.
class TListBox : public TControl {
 public:
  using Entries = std::vector<std::u16string>;
  explicit TListBox(TWinControl* parent);
  void Clear() { entries_ = std::make_shared<const Entries>(); }
  void SetEntries(Entries entries) {
    entries_ = std::make_shared<const Entries>(std::move(entries));
  }
  int Count() const { return static_cast<int>(entries_->size()); }
  std::shared_ptr<const Entries> Snapshot() const { return entries_; }

 private:
  std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();
};

}  // namespace quillane
