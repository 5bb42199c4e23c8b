// DecryptHexLine on any line and any pass phrase, against DES from OpenSSL and the line rules
// written out here once more: hex pairs, a lone last digit as a byte, zero fill, cut at the
// first zero byte, the empty result for any fault.
//
// Input: one length byte n, then n bytes of pass phrase (fewer when the input ends), then
// the line.

#include <algorithm>
#include <cctype>

#include "FuzzSupport.h"
#include "KeywordLineEncryption.h"
#include "OpenSslDes.h"
#include "Unit_Tolvane_DESCrypt.h"

namespace {

using quillane::DesBlock;
using quillane::DesKey;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Byte i of the phrase (1-based) is added into key byte i mod 8.
DesKey KeyOf(std::string_view passPhrase) {
  DesKey key{};
  for (size_t i = 0; i < passPhrase.size(); ++i) key[(i + 1) % 8] += passPhrase[i];
  return key;
}

std::string ExpectedKeyword(std::string_view line, std::string_view passPhrase) {
  if (line.empty()) return {};
  std::string bytes;
  for (size_t i = 0; i < line.size(); i += 2) {
    const int high = HexValue(line[i]);
    const int low = i + 1 < line.size() ? HexValue(line[i + 1]) : 0;
    if (high < 0 || low < 0) return {};
    bytes.push_back(static_cast<char>(i + 1 < line.size() ? high * 16 + low : high));
  }
  const DesKey key = KeyOf(passPhrase);
  std::string keyword;
  for (size_t start = 0; start < bytes.size(); start += 8) {
    DesBlock block{};
    for (size_t i = 0; i < 8 && start + i < bytes.size(); ++i)
      block[i] = static_cast<uint8_t>(bytes[start + i]);
    for (const uint8_t byte : quillane::testing::OpenSslDesDecrypt(key, block)) {
      if (byte == 0) return keyword;
      keyword.push_back(static_cast<char>(byte));
    }
  }
  return keyword;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quillane::DecryptHexLine;
  if (size == 0) return 0;
  const std::string_view input = quillane::fuzz::AsBytes(data, size).substr(1);
  const std::string_view passPhrase = input.substr(0, std::min<size_t>(data[0], input.size()));
  const std::string_view line = input.substr(passPhrase.size());

  const std::string keyword = DecryptHexLine(line, passPhrase);
  FUZZ_CHECK(keyword.find('\0') == std::string::npos);
  FUZZ_CHECK(keyword == ExpectedKeyword(line, passPhrase));

  const bool allHex =
      std::all_of(line.begin(), line.end(), [](char c) { return HexValue(c) >= 0; });
  if (line.empty() || !allHex) {
    FUZZ_CHECK(keyword.empty());
    return 0;
  }
  // At most the blocks the digits fill.
  FUZZ_CHECK(keyword.size() <= ((line.size() + 1) / 2 + 7) / 8 * 8);

  // Hex digits read the same in either case.
  std::string upper(line);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  FUZZ_CHECK(DecryptHexLine(upper, passPhrase) == keyword);

  // A lone last digit is the byte it spells: "..X" reads as "..0X".
  if (line.size() % 2 == 1) {
    std::string padded(line.substr(0, line.size() - 1));
    padded.push_back('0');
    padded.push_back(line.back());
    FUZZ_CHECK(DecryptHexLine(padded, passPhrase) == keyword);
  }

  // The first block settles the beginning; a keyword shorter than a block ends there.
  if (line.size() > 16) {
    const std::string first = DecryptHexLine(line.substr(0, 16), passPhrase);
    FUZZ_CHECK(keyword.starts_with(first));
    if (first.size() < 8) FUZZ_CHECK(keyword == first);
  }

  // What the maintainer tool would write for this keyword reads back as it.
  if (!keyword.empty())
    FUZZ_CHECK(DecryptHexLine(quillane::EncryptKeywordLine(keyword, passPhrase), passPhrase) ==
               keyword);
  return 0;
}
