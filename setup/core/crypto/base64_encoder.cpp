/*
 * Gathers input in groups of three bytes and emits each group as four characters, counting them to
 * end lines; Flush pads an incomplete group, so it belongs after the last Put.
 */
#include "setup/core/crypto/base64_encoder.h"

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned kLineLength = 72;
}  // namespace

Base64Encoder::Base64Encoder(bool lineBreaks, ByteQueue* queue) : Coder(queue), m_lineBreaks(lineBreaks ? 1 : 0) {}

void Base64Encoder::Put(const BYTE* data, unsigned length) {
  if (length == 0) throw CoderException("Base64Encoder::Put() -- 0 length received");
  Coder::Put(data, length);
}

void Base64Encoder::PutByte(BYTE value) {
  m_group[m_count++] = value;
  if (m_count == 3) EncodeGroup();
}

void Base64Encoder::EncodeGroup() {
  const BYTE b0 = m_group[0];
  const BYTE b1 = m_count >= 2 ? m_group[1] : 0;
  const BYTE b2 = m_count == 3 ? m_group[2] : 0;
  Emit(kAlphabet[b0 >> 2]);
  // A lone byte 77 gives the indexes 19 and 16, so "TQ==" after padding.
  Emit(kAlphabet[((b0 & 3) << 4) | (b1 >> 4)]);
  Emit(m_count >= 2 ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=');
  Emit(m_count == 3 ? kAlphabet[b2 & 63] : '=');
  m_count = 0;
  m_lineLength += 4;
  // 72 is a multiple of 4, so a line ends exactly after 18 groups, or 54 input bytes.
  if (m_lineLength >= kLineLength) BreakLine();
}

void Base64Encoder::BreakLine() {
  if (m_lineBreaks) Emit('\n');
  m_lineLength = 0;
}

void Base64Encoder::Flush() {
  if (m_count > 0) EncodeGroup();
  // A full line has already been reset to 0, so it gets no second line end.
  if (m_lineLength != 0) BreakLine();
}
