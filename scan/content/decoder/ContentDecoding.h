#pragma once

#include <functional>
#include <span>

#include "ContentKind.h"
#include "PictureDecoding.h"
#include "ReadableFile.h"

namespace quillane {

// Decodes the picture or video `file` with the system's decoders and hands the network's input
// made of each picture or frame to `input` (a video's frames spread over its length), which
// returns false to stop early. How the decoding ended: Decoded when at least one input was
// handed over.
DecodeOutcome DecodeForContent(ReadableFile& file, ContentKind kind,
                               const std::function<bool(std::span<const float>)>& input);

}  // namespace quillane
