#pragma once

#include <windows.h>

#include <string>

#include "Control.h"

namespace quillane {

// Pictures the program carries as resources (quillane_ui_add_resources), decoded with the
// Windows Imaging Component. Null when the resource is missing or cannot be decoded.
HBITMAP LoadPictureBitmap(const std::string& resource, TSize& size);
HICON LoadPictureIcon(const std::string& resource, int& size);

}  // namespace quillane
