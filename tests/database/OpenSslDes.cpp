// The low-level DES calls are deprecated in OpenSSL 3 but need no legacy provider.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "OpenSslDes.h"

#include <openssl/des.h>

#include <cstring>

namespace quillane::testing {
namespace {

// Handles a single block. Key and block are copied into DES_cblock arrays because the OpenSSL
// calls take pointers to that type.
DesBlock Run(const DesKey& key, const DesBlock& block, int direction) {
  DES_cblock keyBytes;
  std::memcpy(keyBytes, key.data(), key.size());
  DES_key_schedule schedule;
  // The unchecked call takes a weak key or one with wrong parity bits as it stands, where the
  // checking variant would refuse it.
  DES_set_key_unchecked(&keyBytes, &schedule);
  DES_cblock input, output;
  std::memcpy(input, block.data(), block.size());
  DES_ecb_encrypt(&input, &output, &schedule, direction);
  DesBlock result;
  std::memcpy(result.data(), output, result.size());
  return result;
}

}  // namespace

DesBlock OpenSslDesEncrypt(const DesKey& key, const DesBlock& block) {
  return Run(key, block, DES_ENCRYPT);
}

DesBlock OpenSslDesDecrypt(const DesKey& key, const DesBlock& block) {
  return Run(key, block, DES_DECRYPT);
}

}  // namespace quillane::testing
