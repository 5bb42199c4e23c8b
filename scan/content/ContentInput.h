#pragma once

#include <vector>

#include "ContentModel.h"
#include "PictureDecoding.h"

namespace quillane {

// How many values the network takes: the square picture's pixels, three values each.
inline constexpr size_t kContentInputValues = size_t{kContentInputSide} * kContentInputSide * 3;

// The network's input made from a picture: each value divided by 255, then resized to
// kContentInputSide square bilinearly with the corner pixels aligned (TensorFlow's
// resize_bilinear with align_corners, no half-pixel centres); a picture already that size is
// only divided.
void PrepareContentInput(const RgbPicture& picture, std::vector<float>& input);

}  // namespace quillane
