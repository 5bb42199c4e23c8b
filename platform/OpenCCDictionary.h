#pragma once

#include <string>
#include <vector>

#include "CodePointTables.h"

namespace quillane {

// The one-for-one pairs of an OpenCC .ocd2 character dictionary, sorted by source: the first
// candidate of each entry whose key and candidate are single code points of the same UTF-16
// length, so mapping never changes a text's length. None on any failure.
std::vector<CodePointPair> ReadCharacterDictionary(const std::string& dictionaryPath);

}  // namespace quillane
