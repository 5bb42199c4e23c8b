#pragma once

#include "Unit_Tolvane_DESCrypt.h"

namespace quillane::testing {

// DES-ECB from OpenSSL, a reference nobody here wrote, to check our cipher against.
DesBlock OpenSslDesEncrypt(const DesKey& key, const DesBlock& block);
DesBlock OpenSslDesDecrypt(const DesKey& key, const DesBlock& block);

}  // namespace quillane::testing
