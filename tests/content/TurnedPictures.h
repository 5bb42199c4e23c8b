#pragma once

#include <cstdint>
#include <vector>

#include "PictureDecoding.h"

namespace quillane::testing {

// What a viewer does to show a picture of each orientation, by Exif's definitions: mirror it
// left to right, then turn it so many quarters clockwise.
struct Turn {
  Orientation orientation;
  bool mirrored;
  int quartersClockwise;
};

inline constexpr Turn kTurns[] = {
    {Orientation::TopLeft, false, 0},     {Orientation::TopRight, true, 0},
    {Orientation::BottomRight, false, 2}, {Orientation::BottomLeft, true, 2},
    {Orientation::LeftTop, true, 3},      {Orientation::RightTop, false, 1},
    {Orientation::RightBottom, true, 1},  {Orientation::LeftBottom, false, 3},
};

inline RgbPicture Mirrored(const RgbPicture& picture) {
  RgbPicture out = picture;
  for (uint32_t y = 0; y < picture.height; ++y)
    for (uint32_t x = 0; x < picture.width; ++x)
      for (int c = 0; c < 3; ++c)
        out.rgb[(size_t{y} * picture.width + x) * 3 + c] =
            picture.rgb[(size_t{y} * picture.width + picture.width - 1 - x) * 3 + c];
  return out;
}

inline RgbPicture TurnedClockwise(const RgbPicture& picture) {
  RgbPicture out{picture.height, picture.width, std::vector<uint8_t>(picture.rgb.size())};
  for (uint32_t y = 0; y < out.height; ++y)
    for (uint32_t x = 0; x < out.width; ++x)
      for (int c = 0; c < 3; ++c)
        out.rgb[(size_t{y} * out.width + x) * 3 + c] =
            picture.rgb[(size_t{picture.height - 1 - x} * picture.width + y) * 3 + c];
  return out;
}

// The picture a camera would store for `upright` to be shown after `turn`: undone in reverse,
// three quarters clockwise being one back.
inline RgbPicture StoredFor(const RgbPicture& upright, const Turn& turn) {
  RgbPicture stored = upright;
  for (int q = 0; q < (4 - turn.quartersClockwise) % 4; ++q) stored = TurnedClockwise(stored);
  if (turn.mirrored) stored = Mirrored(stored);
  stored.orientation = turn.orientation;
  return stored;
}

}  // namespace quillane::testing
