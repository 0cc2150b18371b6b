// Makes sure the user's default key container of the base provider exists
// and holds a signature and an exchange key pair, creating what is missing.
// Built and deleted at once before any DefaultEncryptor or DefaultDecryptor,
// whose constructors need the container. Throws
// DefaultCrypto::CryptoException when a step fails.
#pragma once

#include "setup/core/crypto/default_crypto.h"

class KeySetGenerator : public DefaultCrypto {
 public:
  static constexpr const char* kNotAnOperation = "processBlock()은 class KeySetGenerator 함수가 아닙니다.";

  KeySetGenerator();
  // Not an operation of this class: says so and does nothing else.
  void processBlock(const BYTE* data, DWORD length) override;
};
