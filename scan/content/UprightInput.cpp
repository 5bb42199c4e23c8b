#include "UprightInput.h"

#include <algorithm>

#include "ContentModel.h"

namespace quillane {

void TurnUpright(const float* stored, Orientation orientation, float* upright) {
  constexpr int kLast = kContentInputSide - 1;
  // Where the shown pixel at (row, column) was stored, by TIFF's names: the first named is the
  // side the stored first row is shown on, the second the side of the stored first column.
  const auto storedAt = [orientation](int row, int column) -> std::pair<int, int> {
    switch (orientation) {
      case Orientation::TopLeft:
        break;
      case Orientation::TopRight:
        return {row, kLast - column};
      case Orientation::BottomRight:
        return {kLast - row, kLast - column};
      case Orientation::BottomLeft:
        return {kLast - row, column};
      case Orientation::LeftTop:
        return {column, row};
      case Orientation::RightTop:
        return {kLast - column, row};
      case Orientation::RightBottom:
        return {kLast - column, kLast - row};
      case Orientation::LeftBottom:
        return {column, kLast - row};
    }
    return {row, column};
  };
  for (int row = 0; row <= kLast; ++row) {
    for (int column = 0; column <= kLast; ++column) {
      const auto [from, to] = storedAt(row, column);
      std::copy_n(stored + (static_cast<size_t>(from) * kContentInputSide + to) * 3, 3,
                  upright + (static_cast<size_t>(row) * kContentInputSide + column) * 3);
    }
  }
}

}  // namespace quillane
