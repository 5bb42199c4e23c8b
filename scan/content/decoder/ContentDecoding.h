#pragma once

#include "ContentInput.h"
#include "ContentKind.h"
#include "PictureDecoding.h"
#include "ReadableFile.h"

namespace quillane {

// Decodes the picture or video `file` with the system's decoders and hands the network's input
// made of each picture or frame to `input` (up to `frames` of a video's frames, spread over its
// length). How the decoding ended: Decoded when at least one input was handed over.
DecodeOutcome DecodeForContent(ReadableFile& file, ContentKind kind, int frames,
                               const ContentInputSink& input);

}  // namespace quillane
