#include "PictureDecoding.h"

// Apart from the decoders: programs that only make the network's input of pictures handed to
// them (the scanning program, its benchmarks) link no codec.
namespace quillane {

bool HandOver(const RgbPicture& picture, const FramePosition& position, PictureReceiver& receiver) {
  receiver.Begin(picture.width, picture.height, picture.orientation);
  const size_t stride = size_t{picture.width} * 3;
  for (uint32_t y = 0; y < picture.height; ++y) receiver.Row(picture.rgb.data() + y * stride);
  return receiver.End(position);
}

}  // namespace quillane
