/*
 * Converts between hex text and raw bytes, so the tests can write blocks and lines in readable
 * form.
 */
#include "DesTestSupport.h"

#include <stdexcept>

namespace quillane::testing {

DesBlock BlockFromHex(std::string_view hex) {
  if (hex.size() != 16) throw std::invalid_argument("a block is 16 hex digits");
  DesBlock block{};
  for (size_t i = 0; i < 8; ++i)
    block[i] = static_cast<uint8_t>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
  return block;
}

std::string HexFromBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char c : bytes) {
    // Without the cast, a byte such as 0xC9 could be negative where char is signed and index
    // before the table.
    hex.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    hex.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
  }
  return hex;
}

}  // namespace quillane::testing
