/*
 * Lowercasing and the ignorable test ask ICU about one code point at a time, while the
 * Traditional-to-Simplified pairs are read from an OpenCC dictionary on disk, whose directory the
 * build may set.
 */
#include "UnicodeData.h"

#include <unicode/uchar.h>

#include "OpenCCDictionary.h"

#ifndef QUILLANE_OPENCC_DATA_DIR
#define QUILLANE_OPENCC_DATA_DIR "/usr/share/opencc"
#endif

namespace quillane {

char32_t SimpleLowerCase(char32_t c) {
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

bool IsDefaultIgnorable(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

std::vector<CodePointPair> TraditionalToSimplifiedPairs() {
  return ReadCharacterDictionary(QUILLANE_OPENCC_DATA_DIR "/TSCharacters.ocd2");
}

}  // namespace quillane
