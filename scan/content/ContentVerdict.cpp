#include "ContentVerdict.h"

#include <algorithm>

namespace quillane {

ContentClass TopClass(const ContentScores& scores) {
  return static_cast<ContentClass>(std::max_element(scores.begin(), scores.end()) - scores.begin());
}

ContentClass ExplicitClass(const ContentScores& scores) {
  return scores[static_cast<size_t>(ContentClass::Hentai)] >
                 scores[static_cast<size_t>(ContentClass::Porn)]
             ? ContentClass::Hentai
             : ContentClass::Porn;
}

}  // namespace quillane
