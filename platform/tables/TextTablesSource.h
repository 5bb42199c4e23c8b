#pragma once

#include <string>

namespace quillane {

// C++ source defining the functions of GeneratedTextTables.h from this build's own character
// data (UnicodeData.h): the lower-case pairs, the Traditional-to-Simplified pairs and the
// default-ignorable ranges, over every code point.
std::string TextTablesSource();

}  // namespace quillane
