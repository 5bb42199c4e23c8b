#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

#include "ContentKind.h"
#include "ContentScores.h"
#include "PictureDecoding.h"

namespace quillane {

enum class ContentStatus {
  Checked,
  TooSmall,       // a side under the smallest checked side: icons say nothing the check can use
  TooBig,         // a header promising more pixels than are ever decoded, or a huge file
  Undecodable,    // truncated, corrupt, unreadable or changed while read
  TimedOut,       // its decoding passed its time budget and was ended
  DecoderFailed,  // its decoder crashed or ran out of the memory it was given
  NoDecoder,      // a format this system cannot decode
  Unreadable,     // the file could not be opened or read
};
inline constexpr size_t kContentStatusCount = 8;

// The reasons a file goes unjudged, in the order the scan's summaries give them.
inline constexpr ContentStatus kContentSkipReasons[] = {
    ContentStatus::TooSmall,     ContentStatus::TooBig,     ContentStatus::Undecodable,
    ContentStatus::NoDecoder,    ContentStatus::Unreadable, ContentStatus::TimedOut,
    ContentStatus::DecoderFailed};

// The two networks of nsfwjs: the small MobileNetV2 and the midsized one, 1.4 times as wide.
enum class ContentNetwork { Small, Mid };

// Which networks the check runs: one of them alone, or the small one screening every picture
// and the midsized one deciding on those the small one finds doubtful (the default: the small
// one alone flags too many ordinary pictures, the midsized one alone is slower).
enum class ContentNetworks { Small, Mid, Both };
inline constexpr ContentNetworks kDefaultContentNetworks = ContentNetworks::Both;

// What the content check made of one picture or video.
struct ContentVerdict {
  ContentKind kind = ContentKind::None;
  ContentStatus status = ContentStatus::Undecodable;
  ContentScores scores{};  // when Checked; for a video, those of its highest-scoring frame
  ContentNetwork network = ContentNetwork::Small;  // whose scores `scores` are
  // The small network's scores of the same picture or frame, where it screened for the midsized
  // one, which decided.
  std::optional<ContentScores> screen;
  // Where the highest-scoring frame of a video or animation was, where the file says.
  std::optional<FramePosition> frame;
  // A content hit whose bytes the user said are not explicit: not listed as a content hit.
  bool dismissed = false;
};

// How many frames of a video or animation are judged unless the user asks for another number.
inline constexpr int kDefaultContentFrames = 5;

// What the decision rests on: how likely the picture is explicit, drawn or not.
inline float ExplicitScore(const ContentScores& scores) {
  return scores[static_cast<size_t>(ContentClass::Porn)] +
         scores[static_cast<size_t>(ContentClass::Hentai)];
}

// The score from which a picture is a hit unless the user chooses another.
inline constexpr float kDefaultContentThreshold = 0.7f;

// With both networks, the small one's score from which the midsized one is asked. Never above
// the threshold, so that no picture becomes a hit on the small network's word alone.
inline constexpr float kContentScreenLevel = 0.3f;
inline float ContentScreenLevel(float threshold) {
  return std::min(kContentScreenLevel, threshold);
}

// The scores a picture or frame is judged by, from the networks `networks` names: `small` and
// `mid` classify it, each asked only where the choice needs it.
struct ContentDecision {
  ContentScores scores{};
  ContentNetwork network = ContentNetwork::Small;
  std::optional<ContentScores> screen;  // the small network's, where both ran
};
ContentDecision DecideContent(ContentNetworks networks, float screenLevel,
                              const std::function<ContentScores()>& small,
                              const std::function<ContentScores()>& mid);

inline bool IsContentHit(const ContentVerdict& verdict, float threshold) {
  return verdict.status == ContentStatus::Checked && ExplicitScore(verdict.scores) >= threshold;
}

// How a file that is no keyword hit is listed after its content check: every scan, in a
// window or a terminal, goes by this one rule.
enum class ContentListing {
  Checked,    // below the threshold, or not judged
  Hit,        // listed as a content hit
  Dismissed,  // would be a content hit, but the user said its bytes are not explicit
};
inline ContentListing ListingOf(const ContentVerdict& verdict, float threshold) {
  if (!IsContentHit(verdict, threshold)) return ContentListing::Checked;
  return verdict.dismissed ? ContentListing::Dismissed : ContentListing::Hit;
}

// The class with the highest probability.
ContentClass TopClass(const ContentScores& scores);
// The explicit class that weighs more, named in a content hit's line.
ContentClass ExplicitClass(const ContentScores& scores);

}  // namespace quillane
