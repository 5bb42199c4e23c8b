#pragma once

#include <span>
#include <string>

namespace quillane {

// Lower-cases every letter that has a simple lower-case form in Unicode, code point by code
// point, so the length in UTF-16 units never changes and surrogate pairs stay pairs.
void LowerCaseInPlace(std::span<char16_t> text);

// The lower-case form of one BMP unit; surrogates come back unchanged.
char16_t LowerCaseUnit(char16_t unit);

}  // namespace quillane
