#pragma once

#include <span>

#include "CodePointTables.h"

namespace quillane {

// The character data of the Linux build, written out as source at build time for the systems
// that lack ICU and OpenCC (quillane-text-tables makes it). Pairs are sorted by `from`.
std::span<const CodePointPair> GeneratedLowerCasePairs();
std::span<const CodePointPair> GeneratedSimplifiedPairs();
std::span<const CodePointRange> GeneratedDefaultIgnorableRanges();

}  // namespace quillane
