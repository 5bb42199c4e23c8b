#pragma once

#include <string>

#include "ContentDecoder.h"
#include "ContentModelPath.h"
#include "ContentVerdict.h"

namespace quillane {

// What the window's content check works with: the program's own unless a test says otherwise.
struct ContentCheckSettings {
  std::string modelPath = DefaultContentModelPath();
  // Tests lower it to make their ordinary pictures hits.
  float threshold = kDefaultContentThreshold;
  DecoderSettings decoder{DefaultDecoderWorkerPath()};
};

}  // namespace quillane
