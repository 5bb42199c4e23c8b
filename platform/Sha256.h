#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ReadableFile.h"

namespace quillane {

using Sha256Digest = std::array<uint8_t, 32>;

// SHA-256 from the system's own library (OpenSSL's libcrypto on Linux, BCrypt on Windows):
// bytes added in pieces, the digest taken once.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(const void* bytes, size_t size);
  Sha256Digest Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The digest of all of an open file's bytes, read from its start; none when a read fails.
std::optional<Sha256Digest> Sha256OfFile(const ReadableFile& file);

// Lower-case hexadecimal, 64 characters; and back (none unless it is exactly that form).
std::string HexText(const Sha256Digest& digest);
std::optional<Sha256Digest> DigestFromHex(const std::string& text);

}  // namespace quillane
