#pragma once

#include <cstdint>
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

// What the content check made of one picture or video.
struct ContentVerdict {
  ContentKind kind = ContentKind::None;
  ContentStatus status = ContentStatus::Undecodable;
  ContentScores scores{};  // when Checked; for a video, those of its highest-scoring frame
  // Where the highest-scoring frame of a video or animation was, where the file says.
  std::optional<FramePosition> frame;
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

inline bool IsContentHit(const ContentVerdict& verdict, float threshold) {
  return verdict.status == ContentStatus::Checked && ExplicitScore(verdict.scores) >= threshold;
}

// The class with the highest probability.
ContentClass TopClass(const ContentScores& scores);
// The explicit class that weighs more, named in a content hit's line.
ContentClass ExplicitClass(const ContentScores& scores);

}  // namespace quillane
