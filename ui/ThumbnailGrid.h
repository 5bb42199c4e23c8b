#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Control.h"

namespace quillane {

// Pixels the program hands a control: rows of RGB triples, the top row first.
struct TPixels {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgb;
  bool Empty() const { return Width <= 0 || Height <= 0; }
};

// Pictures in rows, each with a caption of a few lines under it, scrolled up and down. The user
// selects one item with a click, more with Ctrl or Shift. The items come all at once, their
// pictures later, one by one, as the program makes them.
class TThumbnailGrid : public TControl {
 public:
  // Pictures are shown within a square of `pictureSide` pixels.
  TThumbnailGrid(TWinControl* parent, int pictureSide);

  // Replaces the items: one caption each (a line feed starts a new line), an empty picture,
  // none selected, the view at the top.
  void SetItems(const std::vector<std::u16string>& captions);
  int Count() const;
  std::u16string ItemCaption(int index) const;
  // Shows `picture` for item `index`, centred and scaled down to fit if it is bigger.
  void SetItemPicture(int index, const TPixels& picture);
  // Shows the icon the desktop gives files of the kind of `path` (the system's bytes), told by
  // its name where no file is there.
  void SetItemFileIcon(int index, const std::string& path);
  // The picture as item `index` shows it now, `pictureSide` square.
  TPixels ItemPicture(int index) const;

  std::vector<int> Selected() const;
  // Selects `items` and no others, as the program does: OnSelect does not run.
  void SetSelected(const std::vector<int>& items);
  // The items wholly or partly in view, in order.
  std::vector<int> ItemsInView() const;
  void ScrollTo(int index);

  // A click of the left button on item `index`, with Ctrl held when `adding`.
  void ClickItem(int index, bool adding = false);

  // The user changed the selection.
  std::function<void()> OnSelect;
  // Other items may have come into view: scrolled or resized.
  std::function<void()> OnScroll;

 private:
  int pictureSide_;
};

}  // namespace quillane
