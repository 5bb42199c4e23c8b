#pragma once

#include <functional>
#include <span>
#include <vector>

#include "ContentModel.h"
#include "PictureDecoding.h"

namespace quillane {

// How many values the network takes: the square picture's pixels, three values each.
inline constexpr size_t kContentInputValues = size_t{kContentInputSide} * kContentInputSide * 3;

// What the network's input is handed to, with where its frame was; false when no more are
// wanted.
using ContentInputSink = std::function<bool(std::span<const float>, const FramePosition&)>;

// Makes the network's input of each picture handed to it, as its rows come, and hands it to a
// sink: each value divided by 255, then resized to kContentInputSide square bilinearly with
// the corner pixels aligned (TensorFlow's resize_bilinear with align_corners, no half-pixel
// centres), then turned upright by the picture's orientation. Only the two source rows an
// output row is made of are looked at, and only their resized columns are kept: the memory it
// takes does not grow with the picture.
class ContentInputBuilder final : public PictureReceiver {
 public:
  explicit ContentInputBuilder(ContentInputSink sink);

  void Begin(uint32_t width, uint32_t height, Orientation orientation) override;
  void Row(const uint8_t* rgb) override;
  // A picture whose rows did not all come gives an input of zeros.
  bool End(const FramePosition& position) override;

 private:
  // Where an output pixel samples a side: the two neighbours and how far between them.
  struct Sample {
    uint32_t low;
    uint32_t high;
    double fraction;
  };
  using ResizedRow = std::vector<double>;
  static Sample SampleAt(double ratio, int index, uint32_t size);
  void ResizeRow(const uint8_t* rgb, ResizedRow& out) const;
  void MakeRow(const Sample& row, const ResizedRow& upper, const ResizedRow& lower);

  ContentInputSink sink_;
  uint32_t height_ = 0;
  Orientation orientation_ = Orientation::TopLeft;
  double rowRatio_ = 0;
  std::vector<Sample> columns_;  // the same on every row: worked out once a picture
  uint32_t rowsSeen_ = 0;
  int rowsMade_ = 0;  // output rows made so far, in stored orientation
  // The last two source rows the output needs, resized across.
  ResizedRow earlier_, latest_;
  std::vector<float> stored_, upright_;
};

// The network's input made of a whole picture, as ContentInputBuilder makes it.
void PrepareContentInput(const RgbPicture& picture, std::vector<float>& input);

}  // namespace quillane
