// Encrypts one message with the key prepared by InitEncrypt.
#pragma once

#include "setup/core/crypto/default_crypto.h"

class DefaultEncryptor : public DefaultCrypto {
 public:
  using DefaultCrypto::DefaultCrypto;
  void processBlock(const BYTE* data, DWORD length) override;
};
