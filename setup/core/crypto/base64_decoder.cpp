/*
 * Turns Base64 characters into 6-bit values, gathers four of them and emits three bytes; Put
 * reaches PutByte through the base class, and Flush handles what is left.
 */
#include "setup/core/crypto/base64_decoder.h"

namespace {

int ValueOf(BYTE c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

Base64Decoder::Base64Decoder(ByteQueue* queue) : Coder(queue) {}

void Base64Decoder::Put(const BYTE* data, unsigned length) {
  if (length == 0) throw CoderException("Base64Decoder::Put() -- 0 length received");
  Coder::Put(data, length);
}

void Base64Decoder::PutByte(BYTE value) {
  const int decoded = ValueOf(value);
  // A skipped "=" does not close the group: "TQ==" leaves two values waiting until Flush.
  if (decoded < 0) return;
  m_values[m_count++] = static_cast<BYTE>(decoded);
  if (m_count == 4) DecodeGroup();
}

void Base64Decoder::DecodeGroup() {
  for (unsigned i = m_count; i < 4; ++i) m_values[i] = 0;
  const BYTE* s = m_values;
  // "TWFu" gives the values 19, 22, 5, 46 and so the bytes 77, 97, 110; the casts drop the bits
  // above the low eight.
  if (m_count >= 2) Emit(static_cast<BYTE>((s[0] << 2) | (s[1] >> 4)));
  if (m_count >= 3) Emit(static_cast<BYTE>((s[1] << 4) | (s[2] >> 2)));
  if (m_count == 4) Emit(static_cast<BYTE>((s[2] << 6) | s[3]));
  m_count = 0;
}

void Base64Decoder::Flush() {
  if (m_count > 0) DecodeGroup();
}
