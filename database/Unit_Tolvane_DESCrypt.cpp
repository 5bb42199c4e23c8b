// The line cipher: DES block by block, and the hexadecimal keyword lines made with it.
#include "Unit_Tolvane_DESCrypt.h"

#include <cstddef>
#include <new>

#include "DesTables.h"

namespace quillane {
namespace {

// A bit permutation of the standard, turned at compile time into one lookup per input byte
// so that a block costs a few table reads instead of a loop over every bit.
template <std::size_t InBits, std::size_t OutBits>
class BitPermutation {
  // The input is looked up a whole byte at a time, and both sides have to fit in 64 bits.
  static_assert(InBits % 8 == 0 && InBits <= 64 && OutBits <= 64);

 public:
  // Table entries are 1-based and count from the most significant bit. An entry of 10 gives in =
  // 9, which is byte 1 with a shift of 6, so the 128 values of that byte with 0x40 set receive the
  // output bit.
  consteval explicit BitPermutation(const std::array<std::uint8_t, OutBits>& table) {
    for (std::size_t out = 0; out < OutBits; ++out) {
      const std::size_t in = table[out] - 1u;
      const std::uint64_t outBit = std::uint64_t{1} << (OutBits - 1 - out);
      for (unsigned value = 0; value < 256; ++value)
        if ((value >> (7 - in % 8)) & 1u) lookup_[in / 8][value] |= outBit;
    }
  }

  // Input and output sit in the low InBits and OutBits of their words, and byte 0 is the topmost
  // input byte, as in the constructor.
  constexpr std::uint64_t operator()(std::uint64_t input) const {
    std::uint64_t output = 0;
    for (std::size_t byte = 0; byte < InBits / 8; ++byte)
      output |= lookup_[byte][(input >> (InBits - 8 * (byte + 1))) & 0xFF];
    return output;
  }

 private:
  std::array<std::array<std::uint64_t, 256>, InBits / 8> lookup_{};
};

constexpr BitPermutation<64, 64> kInitialPermutation(des_tables::kInitialPermutation);
constexpr BitPermutation<64, 64> kFinalPermutation(des_tables::kFinalPermutation);
constexpr BitPermutation<32, 48> kExpansion(des_tables::kExpansion);
constexpr BitPermutation<64, 56> kPermutedChoice1(des_tables::kPermutedChoice1);
constexpr BitPermutation<56, 48> kPermutedChoice2(des_tables::kPermutedChoice2);

// Each S-box followed by the permutation P: the 32-bit contribution of one 6-bit group.
consteval std::array<std::array<std::uint32_t, 64>, 8> MakeSubstitutionThenPermutation() {
  const BitPermutation<32, 32> permutation(des_tables::kPermutation);
  std::array<std::array<std::uint32_t, 64>, 8> result{};
  for (std::size_t box = 0; box < 8; ++box) {
    for (unsigned group = 0; group < 64; ++group) {
      // For group 45 (101101) the row is 2 | 1 = 3 and the column 22 & 15 = 6, so entry 54 of the
      // box is read.
      const unsigned row = ((group >> 4) & 2u) | (group & 1u);  // first and last bit
      const unsigned column = (group >> 1) & 0xFu;              // the four middle bits
      const std::uint64_t nibble = des_tables::kSubstitution[box][row * 16 + column];
      // Box 0 fills the top four bits of the word before P and box 7 the lowest four, so the eight
      // contributions do not overlap.
      result[box][group] = static_cast<std::uint32_t>(permutation(nibble << (28 - 4 * box)));
    }
  }
  return result;
}
constexpr auto kSubstitutionThenPermutation = MakeSubstitutionThenPermutation();

// Box 0 takes the top six of the 48 mixed bits (shift 42) and box 7 the lowest six (shift 0). A
// plain OR joins the results because they occupy separate bits.
std::uint32_t RoundFunction(std::uint32_t right, std::uint64_t roundKey) {
  const std::uint64_t mixed = kExpansion(right) ^ roundKey;
  std::uint32_t output = 0;
  for (std::size_t box = 0; box < 8; ++box)
    output |= kSubstitutionThenPermutation[box][(mixed >> (42 - 6 * box)) & 0x3F];
  return output;
}

std::uint64_t BlockToBits(const DesBlock& block) {
  std::uint64_t bits = 0;
  for (const std::uint8_t byte : block) bits = (bits << 8) | byte;
  return bits;
}

// Inverse of BlockToBits: byte 0 comes from the top eight bits, byte 7 from the lowest.
DesBlock BitsToBlock(std::uint64_t bits) {
  DesBlock block{};
  for (std::size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  return block;
}

// The top four bits of `half` must be clear, and the mask keeps them so for the next round:
// 0x8000000 turned by 1 gives 0x10000000 | 1, masked to 1.
std::uint32_t RotateLeft28(std::uint32_t half, unsigned count) {
  return ((half << count) | (half >> (28 - count))) & 0x0FFFFFFFu;
}

}  // namespace

int HexDigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}

// Position 8 lands in key byte 0, and sums wrap at 256. In "ABCDEFGHI" both 'A' and 'I' go into
// byte 1: 0x41 + 0x49 = 0x8A.
DesKey FoldPassPhrase(std::string_view passPhrase) {
  DesKey key{};
  for (std::size_t i = 1; i <= passPhrase.size(); ++i)
    key[i % 8] =
        static_cast<std::uint8_t>(key[i % 8] + static_cast<std::uint8_t>(passPhrase[i - 1]));
  return key;
}

RoundKeys BuildRoundKeys(const DesKey& key, KeyOrder order) {
  const std::uint64_t choice = kPermutedChoice1(BlockToBits(key));
  auto c = static_cast<std::uint32_t>(choice >> 28);
  auto d = static_cast<std::uint32_t>(choice & 0x0FFFFFFFu);
  RoundKeys schedule;
  // Rotations build up from round to round, so the keys are derived in encryption order either way
  // and only the slot is mirrored: for decryption K1 goes into slot 15.
  for (std::size_t round = 0; round < 16; ++round) {
    c = RotateLeft28(c, des_tables::kLeftShifts[round]);
    d = RotateLeft28(d, des_tables::kLeftShifts[round]);
    const std::size_t slot = order == KeyOrder::Encryption ? round : 15 - round;
    schedule.keys[slot] = kPermutedChoice2((std::uint64_t{c} << 28) | d);
  }
  return schedule;
}

// The same steps encrypt and decrypt; only the order of the round keys differs.
DesBlock CryptBlock(const DesBlock& block, const RoundKeys& roundKeys) {
  const std::uint64_t permuted = kInitialPermutation(BlockToBits(block));
  auto left = static_cast<std::uint32_t>(permuted >> 32);
  auto right = static_cast<std::uint32_t>(permuted);
  for (const std::uint64_t roundKey : roundKeys.keys) {
    const std::uint32_t next = left ^ RoundFunction(right, roundKey);
    left = right;
    right = next;
  }
  // The last exchange is undone: R16 goes first into the inverse permutation.
  return BitsToBlock(kFinalPermutation((std::uint64_t{right} << 32) | left));
}

std::string DecryptHexLine(std::string_view line, std::string_view passPhrase) {
  if (line.empty()) return {};
  return DecryptHexLine(line, BuildRoundKeys(FoldPassPhrase(passPhrase), KeyOrder::Decryption));
}

// Decodes the entire line before decrypting, so a bad digit near the end yields nothing rather
// than a partial keyword.
std::string DecryptHexLine(std::string_view line, const RoundKeys& schedule) {
  if (line.empty()) return {};
  try {
    std::string decoded;
    decoded.reserve((line.size() + 1) / 2);
    // "1A2" becomes the bytes 0x1A and 0x02.
    for (std::size_t i = 0; i < line.size(); i += 2) {
      const int high = HexDigitValue(static_cast<unsigned char>(line[i]));
      if (high < 0) return {};
      if (i + 1 == line.size()) {  // a lone last digit is a byte of its own
        decoded.push_back(static_cast<char>(high));
        break;
      }
      const int low = HexDigitValue(static_cast<unsigned char>(line[i + 1]));
      if (low < 0) return {};
      decoded.push_back(static_cast<char>(high * 16 + low));
    }

    std::string result;
    // A decoded tail of 1 to 7 bytes still decrypts to a full block; the extra 8 covers that
    // rounding.
    result.reserve(decoded.size() + 8);
    for (std::size_t start = 0; start < decoded.size(); start += 8) {
      DesBlock block{};  // zero-filled past the end of the line
      for (std::size_t i = 0; i < 8 && start + i < decoded.size(); ++i)
        block[i] = static_cast<std::uint8_t>(decoded[start + i]);
      for (const std::uint8_t byte : CryptBlock(block, schedule)) {
        if (byte == 0) return result;  // the keyword ends at its first zero byte
        result.push_back(static_cast<char>(byte));
      }
    }
    return result;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace quillane
