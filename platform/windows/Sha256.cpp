/*
 * Computes a SHA-256 digest through Windows CNG: the constructor opens the provider and creates
 * the hash, Add feeds it, and Finish takes the digest.
 */
#include "Sha256.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace quillane {

// The destructor body runs before the members go, so the hash is destroyed while its provider and
// its object buffer still exist. Null handles are skipped, which lets a half-finished constructor
// throw without leaking.
struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  std::vector<UCHAR> object;
  ~State() {
    if (hash) BCryptDestroyHash(hash);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  State& state = *state_;
  DWORD objectSize = 0;
  ULONG written = 0;
  if (!BCRYPT_SUCCESS(
          BCryptOpenAlgorithmProvider(&state.algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
      !BCRYPT_SUCCESS(BCryptGetProperty(state.algorithm, BCRYPT_OBJECT_LENGTH,
                                        reinterpret_cast<PUCHAR>(&objectSize), sizeof objectSize,
                                        &written, 0)))
    throw std::runtime_error("SHA-256 is not available");
  // CNG works inside this buffer, so it must not be resized once the hash exists.
  state.object.resize(objectSize);
  if (!BCRYPT_SUCCESS(BCryptCreateHash(state.algorithm, &state.hash, state.object.data(),
                                       objectSize, nullptr, 0, 0)))
    throw std::runtime_error("SHA-256 is not available");
}

Sha256::~Sha256() = default;

void Sha256::Add(const void* bytes, size_t size) {
  // BCryptHashData takes a ULONG count.
  const auto* at = static_cast<const UCHAR*>(bytes);
  while (size > 0) {
    // 2.5 GiB goes in as pieces of 1, 1 and 0.5 GiB.
    const ULONG piece = static_cast<ULONG>(std::min<size_t>(size, 1u << 30));
    BCryptHashData(state_->hash, const_cast<PUCHAR>(at), piece, 0);
    at += piece;
    size -= piece;
  }
}

// Call it once and last: the hash was not created as reusable.
Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
  return digest;
}

}  // namespace quillane
