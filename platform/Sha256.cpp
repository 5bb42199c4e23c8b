/*
 * Hashes an open file piece by piece, and turns digests into hexadecimal text and back.
 */
#include "Sha256.h"

#include <vector>

namespace quillane {

std::optional<Sha256Digest> Sha256OfFile(const ReadableFile& file) {
  Sha256 hash;
  std::vector<char> chunk(size_t{1} << 20);
  uint64_t at = 0;
  for (;;) {
    // A read may give fewer bytes than asked for, so only 0 ends the loop and `at` moves by what
    // came.
    const long long got = file.ReadAt(at, chunk.data(), chunk.size());
    if (got < 0) return std::nullopt;
    if (got == 0) return hash.Finish();
    hash.Add(chunk.data(), static_cast<size_t>(got));
    at += static_cast<uint64_t>(got);
  }
}

std::string HexText(const Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(digest.size() * 2);
  for (const uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::optional<Sha256Digest> DigestFromHex(const std::string& text) {
  // With the length fixed at 64, text[2 * i + 1] stays in range up to i = 31.
  if (text.size() != 64) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Sha256Digest digest{};
  for (size_t i = 0; i < digest.size(); ++i) {
    const int high = value(text[2 * i]);
    const int low = value(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit is the high half: "a7" gives 10 << 4 | 7 = 0xA7.
    digest[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return digest;
}

}  // namespace quillane
