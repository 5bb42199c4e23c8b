#pragma once

#include <cstdint>
#include <string>

namespace quillane::test {

// The colour the test videos show during second `second`, one per second and far apart, so a
// decoded frame tells when it was taken.
void ColourOfSecond(int second, uint8_t rgb[3]);

// Writes an MPEG-4 (mpeg4 codec) video of `seconds` seconds at 10 frames a second, a key frame each
// `keyFrameSeconds` seconds, in `container` (a libavformat muxer name: "avi", "mp4", "matroska",
// "mpegts", "mpeg"), each second a plain colour from ColourOfSecond.
void WriteTestVideo(const std::string& path, const char* container, int width, int height,
                    int seconds, int keyFrameSeconds = 1);

}  // namespace quillane::test
