#pragma once

#include <string>
#include <string_view>

#include "ContentVerdict.h"

namespace quillane {

// A content hit is this prefix, the path as found and ContentHitNote.
inline constexpr std::string_view kContentHitLinePrefix = "发现可疑内容:";

// Where a frame was, as a player shows it: "03:12", "1:02:03" past an hour, or "第4帧" (the
// frame's number from 1) for an animation that does not time its frames.
std::string FramePositionText(const FramePosition& position);

// " (Porn 93%)", " (Porn 93%, 03:12)": the explicit class that weighs more, the score the
// decision rests on and, for a video or an animation, where its highest-scoring frame was.
std::string ContentHitNote(const ContentVerdict& verdict);

// The name of a status in the scan's JSON and summary: "checked", "too_small", …
std::string_view ContentStatusName(ContentStatus status);

// The names of the networks on the command line and in the JSON: "small", "mid", "both".
std::string_view ContentNetworkName(ContentNetwork network);
std::string_view ContentNetworksName(ContentNetworks networks);

}  // namespace quillane
