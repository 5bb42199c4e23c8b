#pragma once

#include "Control.h"

namespace quillane {

// Two text panels in the system's status bar font: the first of a fixed width, the last
// reaching to the right edge.
class TStatusBar : public TControl {
 public:
  TStatusBar(TWinControl* parent, int firstPanelWidth);
  std::u16string PanelText(int index) const;
  void SetPanelText(int index, std::u16string_view text);
  TRect PanelBounds(int index) const;
};

}  // namespace quillane
