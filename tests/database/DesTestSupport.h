#pragma once

#include <string>
#include <string_view>

#include "Unit_Tolvane_DESCrypt.h"

namespace quillane::testing {

// 16 hex digits to a block; the tables of published values are written that way.
DesBlock BlockFromHex(std::string_view hex);
std::string HexFromBytes(std::string_view bytes);

}  // namespace quillane::testing
