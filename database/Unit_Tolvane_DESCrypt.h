// The line cipher: DES block by block, and the hexadecimal keyword lines made with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillane {

// DES (FIPS 46-3) used block by block without chaining, and the keyword line format built on it.

using DesBlock = std::array<std::uint8_t, 8>;  // byte 0 holds bits 1..8, most significant first
using DesKey = DesBlock;                       // the low bit of every byte (parity) is ignored

enum class KeyOrder { Encryption, Decryption };

// The sixteen 48-bit round keys in the order the rounds apply them. A value the caller owns,
// so concurrent users never share a schedule.
struct RoundKeys {
  std::array<std::uint64_t, 16> keys{};
};

// Adds the byte at 1-based position i of the phrase into key byte i mod 8.
DesKey FoldPassPhrase(std::string_view passPhrase);

// The key schedule: K1..K16 for encryption, K16..K1 for decryption.
RoundKeys BuildRoundKeys(const DesKey& key, KeyOrder order);

// One block through the sixteen rounds with the given schedule.
DesBlock CryptBlock(const DesBlock& block, const RoundKeys& roundKeys);

// The value of a hex digit (0-9, A-F, a-f), or -1 for any other character.
int HexDigitValue(char32_t c);

// The keyword bytes a database line spells: hex digits (two per byte, a lone last digit one
// byte), zero-filled to whole blocks, decrypted, cut before the first zero byte. Any fault
// (a non-hex character, an empty line, no memory) gives the empty result; never throws.
std::string DecryptHexLine(std::string_view line, std::string_view passPhrase);

// The same with the schedule BuildRoundKeys(FoldPassPhrase(passPhrase), KeyOrder::Decryption)
// made once by the caller, for many lines of one file.
std::string DecryptHexLine(std::string_view line, const RoundKeys& schedule);

}  // namespace quillane
