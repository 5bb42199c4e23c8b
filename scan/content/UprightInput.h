#pragma once

#include "PictureDecoding.h"

namespace quillane {

// Turns the network's square input, made of a picture in its stored orientation, the way a
// viewer turns the picture to show it. Resizing to a square and turning commute (the resize
// works on rows and columns apart), so the result is the input of the upright picture, up to
// the rounding of the order in which the two directions were interpolated.
void TurnUpright(const float* stored, Orientation orientation, float* upright);

}  // namespace quillane
