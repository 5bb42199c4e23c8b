#pragma once

#include <string>
#include <string_view>

namespace quillane {

// The database line that DecryptHexLine turns back into `keyword`: its bytes zero-filled to
// whole blocks, encrypted with the folded pass phrase, written as upper-case hex. Only the
// maintainer tool writes lines; the program itself never encrypts. A keyword holding a zero
// byte cannot survive the round trip, so callers reject those first.
std::string EncryptKeywordLine(std::string_view keyword, std::string_view passPhrase);

}  // namespace quillane
