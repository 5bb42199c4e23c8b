#pragma once

#include "Control.h"

namespace quillane {

class TTabSheet;

// Where the pages sit in the control, as the window was designed, whatever room the system's
// frame and tabs take: the margin on three sides and the top edge below the tabs.
inline constexpr int kPageMargin = 4;
inline constexpr int kPageTop = 28;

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
