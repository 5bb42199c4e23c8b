/*
 * Picks the class to name from a set of scores and decides which network's scores a picture is
 * judged by.
 */
#include "ContentVerdict.h"

#include <algorithm>

namespace quillane {

ContentClass TopClass(const ContentScores& scores) {
  return static_cast<ContentClass>(std::max_element(scores.begin(), scores.end()) - scores.begin());
}

// A tie goes to Porn, as only a strictly greater Hentai score wins.
ContentClass ExplicitClass(const ContentScores& scores) {
  return scores[static_cast<size_t>(ContentClass::Hentai)] >
                 scores[static_cast<size_t>(ContentClass::Porn)]
             ? ContentClass::Hentai
             : ContentClass::Porn;
}

ContentDecision DecideContent(ContentNetworks networks, float screenLevel,
                              const std::function<ContentScores()>& small,
                              const std::function<ContentScores()>& mid) {
  if (networks == ContentNetworks::Mid) return {mid(), ContentNetwork::Mid, std::nullopt};
  const ContentScores screen = small();
  // With a screenLevel of 0.3, a small score of 0.2 is final and mid is never called; exactly 0.3
  // goes on to mid.
  if (networks == ContentNetworks::Small || ExplicitScore(screen) < screenLevel)
    return {screen, ContentNetwork::Small, std::nullopt};
  return {mid(), ContentNetwork::Mid, screen};
}

}  // namespace quillane
