// Base64 decoding. Characters outside the alphabet ("=", line ends, blanks,
// anything else) are skipped and never fail.
#pragma once

#include "setup/core/crypto/coder.h"

class Base64Decoder : public Coder {
 public:
  explicit Base64Decoder(ByteQueue* queue = nullptr);

  // Throws CoderException on length 0.
  void Put(const BYTE* data, unsigned length) override;
  void PutByte(BYTE value) override;
  // Decodes a last partial group: 2 values give 1 byte, 3 give 2; a single
  // value carries too few bits for a byte and gives nothing.
  void Flush() override;

 private:
  void DecodeGroup();

  unsigned m_count = 0;  // values in m_values
  BYTE m_values[4] = {};
};
