// Base64 (RFC 4648 alphabet, "=" padding). With line breaks, output lines
// are 72 characters, each ended by a single LF, the last one included.
#pragma once

#include "setup/core/crypto/coder.h"

class Base64Encoder : public Coder {
 public:
  explicit Base64Encoder(bool lineBreaks, ByteQueue* queue = nullptr);

  // Throws CoderException on length 0.
  void Put(const BYTE* data, unsigned length) override;
  void PutByte(BYTE value) override;
  // Encodes a last partial group with padding and ends the last line.
  void Flush() override;

 private:
  void EncodeGroup();
  void BreakLine();

  BYTE m_lineBreaks;
  unsigned m_count = 0;       // bytes in m_group
  unsigned m_lineLength = 0;  // characters on the current line
  BYTE m_group[3] = {};
};
