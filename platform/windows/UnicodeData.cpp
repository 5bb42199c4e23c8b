/*
 * Answers questions about single code points from the generated tables, and copies the simplified
 * pairs into a vector the caller owns.
 */
#include "UnicodeData.h"

#include "GeneratedTextTables.h"

namespace quillane {

char32_t SimpleLowerCase(char32_t c) { return MappedOrSelf(GeneratedLowerCasePairs(), c); }

bool IsDefaultIgnorable(char32_t c) { return InRanges(GeneratedDefaultIgnorableRanges(), c); }

std::vector<CodePointPair> TraditionalToSimplifiedPairs() {
  const std::span<const CodePointPair> pairs = GeneratedSimplifiedPairs();
  return {pairs.begin(), pairs.end()};
}

}  // namespace quillane
