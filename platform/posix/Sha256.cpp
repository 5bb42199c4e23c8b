/*
 * Computes a SHA-256 digest with OpenSSL: the constructor starts it, Add feeds any number of
 * pieces, and Finish ends it, after which nothing may be added.
 */
#include "Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace quillane {

struct Sha256::State {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Freeing null does nothing, so a failed allocation unwinds cleanly.
  ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  if (!state_->context || EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
}

Sha256::~Sha256() = default;

void Sha256::Add(const void* bytes, size_t size) { EVP_DigestUpdate(state_->context, bytes, size); }

Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(state_->context, digest.data(), &length);
  return digest;
}

}  // namespace quillane
