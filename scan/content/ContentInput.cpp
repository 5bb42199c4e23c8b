#include "ContentInput.h"

#include <algorithm>
#include <cmath>

#include "ContentModel.h"

namespace quillane {

void PrepareContentInput(const RgbPicture& picture, std::vector<float>& input) {
  constexpr int kSide = kContentInputSide;
  input.resize(size_t{kSide} * kSide * 3);
  if (picture.width == 0 || picture.height == 0 ||
      picture.rgb.size() < size_t{picture.width} * picture.height * 3) {
    std::fill(input.begin(), input.end(), 0.0f);
    return;
  }
  // TensorFlow.js divides in float32 and interpolates in double precision, rounding each
  // result to float32; the same steps here give the same inputs.
  const auto normalised = [&](size_t index) {
    return static_cast<float>(picture.rgb[index] / 255.0);
  };
  if (picture.width == kSide && picture.height == kSide) {
    for (size_t i = 0; i < input.size(); ++i) input[i] = normalised(i);
    return;
  }
  // Corners aligned: the first and last output pixels sit on the first and last input pixels.
  const double rowRatio = (picture.height - 1.0) / (kSide - 1);
  const double columnRatio = (picture.width - 1.0) / (kSide - 1);
  const size_t stride = size_t{picture.width} * 3;
  float* out = input.data();
  for (int r = 0; r < kSide; ++r) {
    const double sourceRow = rowRatio * r;
    const double top = std::floor(sourceRow);
    const double rowFraction = sourceRow - top;
    const size_t topRow = static_cast<size_t>(top);
    const size_t bottomRow = std::min<size_t>(picture.height - 1, std::ceil(sourceRow));
    for (int c = 0; c < kSide; ++c) {
      const double sourceColumn = columnRatio * c;
      const double left = std::floor(sourceColumn);
      const double columnFraction = sourceColumn - left;
      const size_t leftColumn = static_cast<size_t>(left);
      const size_t rightColumn = std::min<size_t>(picture.width - 1, std::ceil(sourceColumn));
      for (size_t d = 0; d < 3; ++d) {
        const double topLeft = normalised(topRow * stride + leftColumn * 3 + d);
        const double topRight = normalised(topRow * stride + rightColumn * 3 + d);
        const double bottomLeft = normalised(bottomRow * stride + leftColumn * 3 + d);
        const double bottomRight = normalised(bottomRow * stride + rightColumn * 3 + d);
        const double upper = topLeft + (topRight - topLeft) * columnFraction;
        const double lower = bottomLeft + (bottomRight - bottomLeft) * columnFraction;
        *out++ = static_cast<float>(upper + (lower - upper) * rowFraction);
      }
    }
  }
}

}  // namespace quillane
