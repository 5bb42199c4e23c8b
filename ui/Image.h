#pragma once

#include <string>

#include "Control.h"

namespace quillane {

// A picture shown at its own size from the top left corner, never stretched.
class TImage : public TControl {
 public:
  explicit TImage(TWinControl* parent);
  // A JPEG or PNG picture among the program's resources; an unreadable one leaves it empty.
  void LoadPicture(const std::string& resource);
  TSize PictureSize() const;
};

}  // namespace quillane
