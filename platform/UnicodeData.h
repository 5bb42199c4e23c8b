#pragma once

#include <vector>

#include "CodePointTables.h"

namespace quillane {

// The character data the text services stand on. On Linux it comes from ICU and OpenCC as
// installed; on Windows from tables made at build time from that same data, so both systems
// fold and compare alike.

// The simple (one code point for one) lower-case form of `c`.
char32_t SimpleLowerCase(char32_t c);

// Unicode's Default_Ignorable_Code_Point property: characters that show as nothing.
bool IsDefaultIgnorable(char32_t c);

// The one-for-one Traditional-to-Simplified pairs of OpenCC's character dictionary (first
// candidate of each entry); none when the dictionary cannot be read.
std::vector<CodePointPair> TraditionalToSimplifiedPairs();

}  // namespace quillane
