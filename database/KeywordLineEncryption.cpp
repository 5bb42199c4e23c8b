/*
 * Encrypts a keyword in blocks of eight bytes, independently of one another, under one schedule
 * made from the folded pass phrase.
 */
#include "KeywordLineEncryption.h"

#include "Unit_Tolvane_DESCrypt.h"

namespace quillane {

std::string EncryptKeywordLine(std::string_view keyword, std::string_view passPhrase) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const RoundKeys schedule = BuildRoundKeys(FoldPassPhrase(passPhrase), KeyOrder::Encryption);
  std::string line;
  // Sixteen digits per started block: 9 bytes give 16 / 8 * 16 = 32.
  line.reserve((keyword.size() + 7) / 8 * 16);
  for (std::size_t start = 0; start < keyword.size(); start += 8) {
    DesBlock block{};
    for (std::size_t i = 0; i < 8 && start + i < keyword.size(); ++i)
      block[i] = static_cast<std::uint8_t>(keyword[start + i]);
    for (const std::uint8_t byte : CryptBlock(block, schedule)) {
      line.push_back(kDigits[byte >> 4]);
      line.push_back(kDigits[byte & 0xF]);
    }
  }
  return line;
}

}  // namespace quillane
