#include "ContentInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "UprightInput.h"

namespace quillane {
namespace {

constexpr int kSide = kContentInputSide;

// TensorFlow.js divides in float32 and interpolates in double precision, rounding each result
// to float32; the same steps here give the same inputs.
const std::array<float, 256> kNormalised = [] {
  std::array<float, 256> values{};
  for (int v = 0; v < 256; ++v) values[v] = static_cast<float>(v / 255.0);
  return values;
}();

}  // namespace

ContentInputBuilder::ContentInputBuilder(ContentInputSink sink)
    : sink_(std::move(sink)),
      earlier_(size_t{kSide} * 3),
      latest_(size_t{kSide} * 3),
      stored_(kContentInputValues),
      upright_(kContentInputValues) {}

void ContentInputBuilder::Begin(uint32_t width, uint32_t height, Orientation orientation) {
  height_ = width == 0 ? 0 : height;  // a picture without columns has no rows to take
  orientation_ = orientation;
  rowsSeen_ = 0;
  rowsMade_ = 0;
  if (height_ == 0) return;
  rowRatio_ = (height - 1.0) / (kSide - 1);
  const double columnRatio = (width - 1.0) / (kSide - 1);
  columns_.resize(kSide);
  for (int c = 0; c < kSide; ++c) columns_[c] = SampleAt(columnRatio, c, width);
}

ContentInputBuilder::Sample ContentInputBuilder::SampleAt(double ratio, int index, uint32_t size) {
  // Corners aligned: the first and last output pixels sit on the first and last input pixels.
  const double source = ratio * index;
  const double low = std::floor(source);
  return {static_cast<uint32_t>(low),
          std::min<uint32_t>(size - 1, static_cast<uint32_t>(std::ceil(source))), source - low};
}

void ContentInputBuilder::ResizeRow(const uint8_t* rgb, ResizedRow& out) const {
  double* values = out.data();
  for (const Sample& column : columns_) {
    for (size_t d = 0; d < 3; ++d) {
      const double left = kNormalised[rgb[column.low * 3 + d]];
      const double right = kNormalised[rgb[column.high * 3 + d]];
      *values++ = left + (right - left) * column.fraction;
    }
  }
}

void ContentInputBuilder::MakeRow(const Sample& row, const ResizedRow& upper,
                                  const ResizedRow& lower) {
  float* out = stored_.data() + static_cast<size_t>(rowsMade_) * kSide * 3;
  for (size_t i = 0; i < size_t{kSide} * 3; ++i)
    out[i] = static_cast<float>(upper[i] + (lower[i] - upper[i]) * row.fraction);
  ++rowsMade_;
}

void ContentInputBuilder::Row(const uint8_t* rgb) {
  if (rowsSeen_ >= height_) return;
  const uint32_t y = rowsSeen_++;
  if (rowsMade_ == kSide) return;
  // Output rows take their source rows in order, so a row that is neither of the next output
  // row's two is needed by no output row.
  const Sample next = SampleAt(rowRatio_, rowsMade_, height_);
  if (y != next.low && y != next.high) return;
  std::swap(earlier_, latest_);
  ResizeRow(rgb, latest_);
  // Every output row whose lower source row this is: its upper one came with it or just before.
  while (rowsMade_ < kSide) {
    const Sample row = SampleAt(rowRatio_, rowsMade_, height_);
    if (row.high != y) break;
    MakeRow(row, row.low == y ? latest_ : earlier_, latest_);
  }
}

bool ContentInputBuilder::End(const FramePosition& position) {
  if (rowsMade_ != kSide) std::fill(stored_.begin(), stored_.end(), 0.0f);
  if (orientation_ == Orientation::TopLeft) return sink_(stored_, position);
  TurnUpright(stored_.data(), orientation_, upright_.data());
  return sink_(upright_, position);
}

void PrepareContentInput(const RgbPicture& picture, std::vector<float>& input) {
  ContentInputBuilder builder([&input](std::span<const float> values, const FramePosition&) {
    input.assign(values.begin(), values.end());
    return true;
  });
  if (picture.rgb.size() < size_t{picture.width} * picture.height * 3) {
    builder.Begin(0, 0, picture.orientation);
    builder.End(FramePosition{});
    return;
  }
  HandOver(picture, FramePosition{}, builder);
}

}  // namespace quillane
