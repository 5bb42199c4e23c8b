/*
 * Tests the DES block cipher with fixed vectors in both directions, with properties of the round
 * keys, and with random samples compared with OpenSSL. BuildRoundKeys turns a key and a direction
 * into sixteen round keys, and CryptBlock applies the schedule it is given, so the direction lies
 * in the schedule alone. The last part checks FoldPassPhrase, which turns a pass phrase into the
 * 8-byte key.
 */
#include <gtest/gtest.h>

#include <random>

#include "DesTestSupport.h"
#include "OpenSslDes.h"
#include "Unit_Tolvane_DESCrypt.h"

namespace quillane {
namespace {

using testing::BlockFromHex;

// One vector; the three values are hex strings of exactly 16 digits, since BlockFromHex throws on
// another length.
struct KnownAnswer {
  const char* name;
  const char* key;
  const char* plain;
  const char* cipher;
};

// Published values: NIST SP 800-17 validation tables for FIPS 46 (variable plaintext,
// variable key, permutation and substitution tests), the FIPS 81 example, and the classic
// worked example and corner keys found in DES test suites.
const KnownAnswer kKnownAnswers[] = {
    {"VariablePlaintextBit1", "0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"VariablePlaintextBit2", "0101010101010101", "4000000000000000", "DD7F121CA5015619"},
    {"VariablePlaintextBit3", "0101010101010101", "2000000000000000", "2E8653104F3834EA"},
    {"VariablePlaintextBit64", "0101010101010101", "0000000000000001", "166B40B44ABA4BD6"},
    {"VariableKeyBit1", "8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    {"VariableKeyBit2", "4001010101010101", "0000000000000000", "0EEC1487DD8C26D5"},
    {"PermutationRow1", "1046913489980131", "0000000000000000", "88D55E54F54C97B4"},
    {"PermutationRow2", "1007103489988020", "0000000000000000", "0C0CC00C83EA48FD"},
    {"PermutationRow3", "10071034C8980120", "0000000000000000", "83BC8EF3A6570183"},
    {"SubstitutionRow1", "7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
    {"Fips81NowIsThe", "0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"WorkedExample", "133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"AllZero", "0000000000000000", "0000000000000000", "8CA64DE9C1B123A7"},
    {"AllOne", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58"},
    {"ReversedKey", "FEDCBA9876543210", "0123456789ABCDEF", "ED39D950FA74BCC4"},
};

class DesKnownAnswer : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(DesKnownAnswer, EncryptsToPublishedCiphertext) {
  const KnownAnswer& v = GetParam();
  const RoundKeys schedule = BuildRoundKeys(BlockFromHex(v.key), KeyOrder::Encryption);
  EXPECT_EQ(CryptBlock(BlockFromHex(v.plain), schedule), BlockFromHex(v.cipher));
}

TEST_P(DesKnownAnswer, DecryptsToPublishedPlaintext) {
  const KnownAnswer& v = GetParam();
  const RoundKeys schedule = BuildRoundKeys(BlockFromHex(v.key), KeyOrder::Decryption);
  EXPECT_EQ(CryptBlock(BlockFromHex(v.cipher), schedule), BlockFromHex(v.plain));
}

INSTANTIATE_TEST_SUITE_P(Published, DesKnownAnswer, ::testing::ValuesIn(kKnownAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesCipher, DecryptionOrderIsEncryptionOrderReversed) {
  const DesKey key = BlockFromHex("133457799BBCDFF1");
  const RoundKeys forward = BuildRoundKeys(key, KeyOrder::Encryption);
  const RoundKeys backward = BuildRoundKeys(key, KeyOrder::Decryption);
  // Index 0 of one schedule must equal index 15 of the other, index 1 must equal 14, and so on.
  for (size_t r = 0; r < 16; ++r) {
    EXPECT_EQ(forward.keys[r], backward.keys[15 - r]) << "round " << r + 1;
    // A DES round key has 48 bits, so the top 16 bits of the 64-bit value must stay zero.
    EXPECT_LT(forward.keys[r], uint64_t{1} << 48) << "round " << r + 1;
  }
}

TEST(DesCipher, ParityBitsOfTheKeyAreIgnored) {
  const DesBlock block = BlockFromHex("0123456789ABCDEF");
  const DesKey key = BlockFromHex("0123456789ABCDEF");
  DesKey flipped = key;
  // DES leaves the lowest bit of each key byte out of the schedule, so 01 turned into 00 and EF
  // into EE must give the same ciphertext.
  for (auto& byte : flipped) byte ^= 1;
  EXPECT_EQ(CryptBlock(block, BuildRoundKeys(key, KeyOrder::Encryption)),
            CryptBlock(block, BuildRoundKeys(flipped, KeyOrder::Encryption)));
}

// Thousands of random keys and blocks, both directions, against OpenSSL.
TEST(DesCipher, AgreesWithOpenSslOnRandomKeysAndBlocks) {
  // The seed is fixed and the C++ standard defines this generator's sequence, so a reported sample
  // number leads to the same key and block on each run.
  std::mt19937_64 random(0x5eedu);
  const auto randomBlock = [&] {
    DesBlock block;
    // One 64-bit draw fills the whole block, lowest byte first.
    const uint64_t bits = random();
    for (size_t i = 0; i < 8; ++i) block[i] = static_cast<uint8_t>(bits >> (8 * i));
    return block;
  };
  int mismatches = 0;
  // Stopping once five mismatches are counted keeps a broken cipher from filling the log with
  // thousands of failures.
  for (int i = 0; i < 5000 && mismatches < 5; ++i) {
    const DesKey key = randomBlock();
    const DesBlock block = randomBlock();
    const DesBlock encrypted = CryptBlock(block, BuildRoundKeys(key, KeyOrder::Encryption));
    // A random block also serves as ciphertext, because DES maps the 64-bit blocks one to one
    // under each key.
    const DesBlock decrypted = CryptBlock(block, BuildRoundKeys(key, KeyOrder::Decryption));
    if (encrypted != testing::OpenSslDesEncrypt(key, block)) {
      ADD_FAILURE() << "encryption differs at sample " << i;
      ++mismatches;
    }
    if (decrypted != testing::OpenSslDesDecrypt(key, block)) {
      ADD_FAILURE() << "decryption differs at sample " << i;
      ++mismatches;
    }
    EXPECT_EQ(CryptBlock(encrypted, BuildRoundKeys(key, KeyOrder::Decryption)), block);
  }
}

struct Folding {
  const char* name;
  std::string_view passPhrase;
  DesKey key;
};

// Byte i of the phrase, counted from 0, is added to key byte (i + 1) % 8: the 8th byte lands on
// key byte 0 and the 9th on key byte 1 again. Sums keep their low 8 bits without a carry into the
// next byte, so F0 + 20 = 110 leaves 10.
const Folding kFoldings[] = {
    {"Empty", "", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"FirstByteGoesToSecondKeyByte", "A", {0, 'A', 0, 0, 0, 0, 0, 0}},
    {"SevenBytesLeaveFirstKeyByteZero", "abcdefg", {0, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}},
    {"EighthByteGoesToFirstKeyByte", "abcdefgh", {'h', 'a', 'b', 'c', 'd', 'e', 'f', 'g'}},
    {"NinthByteAddsToSameByteAsFirst", "abcdefghi", {'h', 'a' + 'i', 'b', 'c', 'd', 'e', 'f', 'g'}},
    {"SumsWrapAt256",
     "\xF0\xF0\xF0\xF0\xF0\xF0\xF0\xF0\x20",
     {0xF0, 0x10, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},
};

class PassPhraseFolding : public ::testing::TestWithParam<Folding> {};

TEST_P(PassPhraseFolding, GivesKey) {
  EXPECT_EQ(FoldPassPhrase(GetParam().passPhrase), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Rules, PassPhraseFolding, ::testing::ValuesIn(kFoldings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane
