/*
 * Checks DecryptHexLine and EncryptKeywordLine against lines built with OpenSSL, so a mistake
 * shared by the project's own two directions cannot hide. ReferenceLine goes from text to hex with
 * zero fill, while LineDecryptingTo places chosen bytes, zeros included, in one block; both take
 * their key from FoldPassPhrase. The cases then cover the length of the text, the rules for hex
 * digits, the end at the first zero byte and pass phrases that lead to equal keys. A failure shows
 * as an empty string, not as an exception.
 */
#include <gtest/gtest.h>

#include "DesTestSupport.h"
#include "KeywordLineEncryption.h"
#include "OpenSslDes.h"
#include "Unit_Tolvane_DESCrypt.h"

namespace quillane {
namespace {

using testing::HexFromBytes;

constexpr std::string_view kPassPhrase = "line-test phrase";

// The line for `plain` made with OpenSSL: whole blocks, each encrypted with the folded key.
std::string ReferenceLine(std::string_view plain, std::string_view passPhrase = kPassPhrase) {
  const DesKey key = FoldPassPhrase(passPhrase);
  std::string cipher;
  // An empty `plain` runs no pass and gives an empty line; 9 bytes run two, the second holding one
  // byte and seven zeros, so the line has 32 hex digits.
  for (size_t start = 0; start < plain.size(); start += 8) {
    DesBlock block{};
    for (size_t i = 0; i < 8 && start + i < plain.size(); ++i)
      block[i] = static_cast<uint8_t>(plain[start + i]);
    for (const uint8_t byte : testing::OpenSslDesEncrypt(key, block))
      cipher.push_back(static_cast<char>(byte));
  }
  return HexFromBytes(cipher);
}

// The line whose decoded bytes are `plain` exactly, so decryption yields OpenSSL's answer.
std::string LineDecryptingTo(const DesBlock& plainBlock) {
  const DesBlock cipher = testing::OpenSslDesEncrypt(FoldPassPhrase(kPassPhrase), plainBlock);
  return HexFromBytes(std::string(cipher.begin(), cipher.end()));
}

TEST(DecryptHexLine, RecoversKeywordsOfOneAndSeveralBlocks) {
  // The lengths matter: 8 bytes fill a block and leave no zero to mark the end, 9 spill into a
  // second block, and the last text is 24 bytes, three full blocks.
  for (const std::string_view keyword :
       {"x", "porn", "8bytes!!", "nine byte", "\xC9\xAB\xC7\xE9 sixteen+ bytes long"}) {
    EXPECT_EQ(DecryptHexLine(ReferenceLine(keyword), kPassPhrase), keyword) << keyword;
  }
}

TEST(DecryptHexLine, HexLettersInEitherCaseGiveTheSameResult) {
  std::string upper = ReferenceLine("case test");
  std::string lower = upper;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Cipher digits could by chance all be 0 to 9, and then both lines would be equal and the test
  // would prove nothing.
  ASSERT_NE(upper, lower);
  EXPECT_EQ(DecryptHexLine(lower, kPassPhrase), "case test");
  EXPECT_EQ(DecryptHexLine(upper, kPassPhrase), "case test");
}

TEST(DecryptHexLine, WrongPassPhraseDoesNotGiveTheKeyword) {
  EXPECT_NE(DecryptHexLine(ReferenceLine("keyword"), "another phrase"), "keyword");
}

// Lines that fail give the empty result.
struct FailingLine {
  const char* name;
  std::string line;
};

// Apart from the empty line, each one is valid but for a single kind of flaw. The keyword has 9
// bytes, so `valid` has 32 digits and the odd `z` is the 33rd.
std::vector<FailingLine> FailingLines() {
  const std::string valid = ReferenceLine("a keyword");
  return {
      {"Empty", ""},
      {"SpaceAtEnd", valid + " "},
      {"SpaceAtStart", " " + valid},
      {"TabInside", valid.substr(0, 4) + "\t" + valid.substr(4)},
      {"PlusSign", "+" + valid},
      {"MinusSign", "-" + valid},
      {"HexPrefix", "0x" + valid},
      {"LetterBeyondF", valid.substr(0, 15) + "G"},
      {"NonHexInLastOddDigit", valid + "z"},
      {"NonAsciiByte", valid + "\xA3\xC1"},
      {"NulInside", valid.substr(0, 2) + std::string(1, '\0') + valid.substr(2)},
  };
}

class DecryptHexLineFailure : public ::testing::TestWithParam<FailingLine> {};

TEST_P(DecryptHexLineFailure, GivesEmptyResult) {
  EXPECT_EQ(DecryptHexLine(GetParam().line, kPassPhrase), "");
}

INSTANTIATE_TEST_SUITE_P(Rules, DecryptHexLineFailure, ::testing::ValuesIn(FailingLines()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecryptHexLine, LoneLastDigitIsOneByteAndShortLastBlockIsZeroFilled) {
  // Decoded bytes 12 34 56 07 then zero fill: the block OpenSSL decrypts is 1234560700000000.
  const DesBlock cipherBlock{0x12, 0x34, 0x56, 0x07, 0, 0, 0, 0};
  const DesBlock plain = testing::OpenSslDesDecrypt(FoldPassPhrase(kPassPhrase), cipherBlock);
  std::string expected;
  // The plain bytes are whatever the key gives, so the expected text is cut at the first zero byte
  // just as DecryptHexLine cuts its result.
  for (const uint8_t byte : plain) {
    if (byte == 0) break;
    expected.push_back(static_cast<char>(byte));
  }
  // The seventh digit stands alone and reads as 07, not 70, which is why the next line gives the
  // same text.
  EXPECT_EQ(DecryptHexLine("1234567", kPassPhrase), expected);
  EXPECT_EQ(DecryptHexLine("12345607", kPassPhrase), expected);
  EXPECT_EQ(DecryptHexLine("1234560700000000", kPassPhrase), expected);
}

TEST(DecryptHexLine, FirstZeroByteEndsTheResultAndDropsLaterBlocks) {
  const std::string firstZero = LineDecryptingTo({0, 'a', 'b', 'c', 'd', 'e', 'f', 'g'});
  const std::string middleZero = LineDecryptingTo({'a', 'b', 'c', 0, 'd', 'e', 'f', 'g'});
  const std::string full = LineDecryptingTo({'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'});
  // An empty result therefore does not prove that a line is malformed.
  EXPECT_EQ(DecryptHexLine(firstZero + full, kPassPhrase), "");
  EXPECT_EQ(DecryptHexLine(middleZero + full, kPassPhrase), "abc");
  EXPECT_EQ(DecryptHexLine(full + middleZero + full, kPassPhrase), "hijklmnoabc");
}

TEST(DecryptHexLine, KeysDifferingInParityBitsDecryptAlike) {
  // "a" and "`" differ only in the lowest bit, and fold into the same key byte.
  const std::string line = ReferenceLine("parity", "a");
  EXPECT_EQ(DecryptHexLine(line, "a"), "parity");
  EXPECT_EQ(DecryptHexLine(line, "`"), "parity");
}

TEST(DecryptHexLine, PassPhraseBytesEightApartFoldTogether) {
  // The 1st and 9th bytes add into one key byte: swapping them changes nothing.
  const std::string line = ReferenceLine("folded", "ABCDEFGHI");
  EXPECT_EQ(DecryptHexLine(line, "IBCDEFGHA"), "folded");
}

TEST(EncryptKeywordLine, MatchesReferenceAndRoundTrips) {
  for (const std::string_view keyword : {"", "a", "12345678", "\xD2\xF9\xC8\xE2 long keyword"}) {
    const std::string line = EncryptKeywordLine(keyword, kPassPhrase);
    EXPECT_EQ(line, ReferenceLine(keyword)) << keyword;
    EXPECT_EQ(DecryptHexLine(line, kPassPhrase), keyword) << keyword;
  }
}

}  // namespace
}  // namespace quillane
