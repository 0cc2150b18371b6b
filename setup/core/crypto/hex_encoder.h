// Hexadecimal encoding: two digits per byte, high half first, no separators.
#pragma once

#include "setup/core/crypto/coder.h"

class HexEncoder : public Coder {
 public:
  explicit HexEncoder(bool upperCase, ByteQueue* queue = nullptr);

  // Throws CoderException on length 0.
  void Put(const BYTE* data, unsigned length) override;
  void PutByte(BYTE value) override;

 private:
  const char* m_digits;
};
