/*
 * Words the check's results for people and for the scan's output: a hit's note with its score and
 * frame position, and fixed names for statuses and networks.
 */
#include "ContentTexts.h"

#include <cmath>
#include <cstdio>

namespace quillane {

std::string FramePositionText(const FramePosition& position) {
  char text[32];
  if (position.seconds) {
    // Whole seconds, as far as a player's position goes; the frame is within that second.
    const auto total = static_cast<long long>(std::floor(*position.seconds));
    // 3723.9 seconds become 3723, shown as 1:02:03; 192.7 become 03:12, with no hours part.
    const long long hours = total / 3600;
    if (hours > 0)
      std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, total / 60 % 60, total % 60);
    else
      std::snprintf(text, sizeof text, "%02lld:%02lld", total / 60, total % 60);
    return text;
  }
  // Indexes count from 0, so 3 gives 第4帧; widening before the addition keeps a narrower type's
  // highest index from wrapping to 0.
  if (position.index) return "第" + std::to_string(uint64_t{*position.index} + 1) + "帧";
  return {};
}

std::string ContentHitNote(const ContentVerdict& verdict) {
  // The percentage adds both explicit classes though the note names only the heavier: Porn 0.50
  // with Hentai 0.43 reads "Porn 93%".
  const long percent = std::lround(ExplicitScore(verdict.scores) * 100.0f);
  std::string note =
      " (" + std::string(kContentClassNames[static_cast<size_t>(ExplicitClass(verdict.scores))]) +
      " " + std::to_string(percent) + "%";
  if (verdict.frame) {
    const std::string where = FramePositionText(*verdict.frame);
    // A position with neither time nor index gives an empty text, and then no comma is written.
    if (!where.empty()) note += ", " + where;
  }
  return note + ")";
}

std::string_view ContentStatusName(ContentStatus status) {
  switch (status) {
    case ContentStatus::Checked:
      return "checked";
    case ContentStatus::TooSmall:
      return "too_small";
    case ContentStatus::TooBig:
      return "too_big";
    case ContentStatus::TimedOut:
      return "timed_out";
    case ContentStatus::DecoderFailed:
      return "decoder_failed";
    case ContentStatus::NoDecoder:
      return "no_decoder";
    case ContentStatus::Unreadable:
      return "unreadable";
    // Leaves the switch for the final return, which also gives a value outside the enum a name.
    case ContentStatus::Undecodable:
      break;
  }
  return "undecodable";
}

std::string_view ContentNetworkName(ContentNetwork network) {
  return network == ContentNetwork::Mid ? "mid" : "small";
}

std::string_view ContentNetworksName(ContentNetworks networks) {
  switch (networks) {
    case ContentNetworks::Small:
      return "small";
    case ContentNetworks::Mid:
      return "mid";
    case ContentNetworks::Both:
      break;
  }
  return "both";
}

}  // namespace quillane
