#pragma once

#include "Control.h"

namespace quillane {

class TTabSheet;

// Pages switched by their tabs; the tabs take the focus.
class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TWinControl* parent);
  TTabSheet* AddPage(std::u16string_view caption);
  int PageCount() const;
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* page);
};

// A page of a page control; its caption is its tab's text. Shown only while it is active.
class TTabSheet : public TWinControl {
 private:
  friend class TPageControl;
  explicit TTabSheet(TPageControl* pages);
};

}  // namespace quillane
