#include "ContentInput.h"

#include <algorithm>
#include <cmath>

#include "ContentModel.h"

namespace quillane {
namespace {

// Where output pixel `index` samples a side of `size` pixels: the two neighbours and how far
// between them.
struct Sample {
  size_t low;
  size_t high;
  double fraction;
};

Sample SampleAt(double ratio, int index, uint32_t size) {
  const double source = ratio * index;
  const double low = std::floor(source);
  return {static_cast<size_t>(low), std::min<size_t>(size - 1, std::ceil(source)), source - low};
}

}  // namespace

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
  // The columns are the same on every row: worked out once.
  Sample columns[kSide];
  for (int c = 0; c < kSide; ++c) columns[c] = SampleAt(columnRatio, c, picture.width);
  float* out = input.data();
  for (int r = 0; r < kSide; ++r) {
    const Sample row = SampleAt(rowRatio, r, picture.height);
    for (const Sample& column : columns) {
      for (size_t d = 0; d < 3; ++d) {
        const double topLeft = normalised(row.low * stride + column.low * 3 + d);
        const double topRight = normalised(row.low * stride + column.high * 3 + d);
        const double bottomLeft = normalised(row.high * stride + column.low * 3 + d);
        const double bottomRight = normalised(row.high * stride + column.high * 3 + d);
        const double upper = topLeft + (topRight - topLeft) * column.fraction;
        const double lower = bottomLeft + (bottomRight - bottomLeft) * column.fraction;
        *out++ = static_cast<float>(upper + (lower - upper) * row.fraction);
      }
    }
  }
}

}  // namespace quillane
