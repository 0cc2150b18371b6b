// Decrypts one message with the key prepared by InitDecrypt. A message that
// is cut short or was made with another key fails with NTE_BAD_DATA.
#pragma once

#include "setup/core/crypto/default_crypto.h"

class DefaultDecryptor : public DefaultCrypto {
 public:
  using DefaultCrypto::DefaultCrypto;
  void processBlock(const BYTE* data, DWORD length) override;
};
