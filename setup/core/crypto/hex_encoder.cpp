/*
 * Turns each byte into two digits from a table chosen by case at construction, and rejects an
 * empty Put.
 */
#include "setup/core/crypto/hex_encoder.h"

HexEncoder::HexEncoder(bool upperCase, ByteQueue* queue)
    : Coder(queue), m_digits(upperCase ? "0123456789ABCDEF" : "0123456789abcdef") {}

void HexEncoder::Put(const BYTE* data, unsigned length) {
  if (length == 0) throw CoderException("HexEncoder::Put() -- 0 length received");
  Coder::Put(data, length);
}

void HexEncoder::PutByte(BYTE value) {
  // 171 gives digits 10 and 11, "AB".
  Emit(static_cast<BYTE>(m_digits[value >> 4]));
  Emit(static_cast<BYTE>(m_digits[value & 15]));
}
