#pragma once

#include <string>

#include "ContentDecoder.h"
#include "ContentModelPath.h"
#include "ContentVerdict.h"
#include "StorePlace.h"

namespace quillane {

// What the window's content check works with: the program's own unless a test says otherwise.
// The window runs both networks, the small one screening for the midsized one, as
// quillane-scan does by default.
struct ContentCheckSettings {
  std::string modelPath = DefaultContentModelPath();
  std::string midModelPath = DefaultContentMidModelPath();
  // Tests lower it to make their ordinary pictures hits (the midsized network then decides
  // from it on).
  float threshold = kDefaultContentThreshold;
  DecoderSettings decoder{DefaultDecoderWorkerPath()};
  // The results store the check keeps its verdicts in and reads the decisions from, the
  // user's own as quillane-scan's; none when empty.
  std::string storePath = DefaultResultsStorePath();
};

}  // namespace quillane
