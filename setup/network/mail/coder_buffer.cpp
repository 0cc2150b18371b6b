/*
 * Converts between plain bytes and Base64 text, keeping both sides in buffers of its own. Either
 * direction first copies its input into one buffer, then sizes and clears the other and lets the
 * coder fill it. After a call both the input and the result can therefore be read.
 */
#include "setup/network/mail/coder_buffer.h"

#include <cstring>

#include "setup/core/crypto/base64_decoder.h"
#include "setup/core/crypto/base64_encoder.h"

namespace {
constexpr UINT kGrowStep = 4096;
}  // namespace

CCoderBuffer::~CCoderBuffer() {
  delete[] m_pDecoded;
  delete[] m_pEncoded;
}

// The old contents are lost in either case, so the input of an operation must not point into the
// buffer being reserved.
void CCoderBuffer::Reserve(BYTE*& buffer, UINT& capacity, UINT& length, UINT n) {
  if (capacity < n || !buffer) {
    // Always leaves at least one spare byte for the NUL: 4095 gives 4096, and 4096 gives 8192.
    UINT size = ((n / kGrowStep) + 1) * kGrowStep;
    delete[] buffer;
    buffer = new BYTE[size];
    capacity = size;
  }
  std::memset(buffer, 0, capacity);
  length = 0;
}

void CCoderBuffer::ReserveEncoded(UINT n) { Reserve(m_pEncoded, m_nEncodedCapacity, m_nEncodedLength, n); }

void CCoderBuffer::ReserveDecoded(UINT n) { Reserve(m_pDecoded, m_nDecodedCapacity, m_nDecodedLength, n); }

void CCoderBuffer::SetDecodedInput(const BYTE* data, UINT length) {
  ReserveDecoded(length);
  if (length) std::memcpy(m_pDecoded, data, length);
  m_nDecodedLength = length;
}

void CCoderBuffer::SetEncodedInput(const BYTE* data, UINT length) {
  ReserveEncoded(length);
  UINT kept = 0;
  for (UINT i = 0; i < length; ++i)
    if (!IsWhitespace(data[i])) m_pEncoded[kept++] = data[i];
  m_nEncodedLength = kept;
}

void CCoderBuffer::EncodeText(const char* text) {
  Encode(reinterpret_cast<const BYTE*>(text ? text : ""), text ? static_cast<UINT>(std::strlen(text)) : 0);
}

void CCoderBuffer::Encode(const BYTE* data, UINT length) {
  SetDecodedInput(data, length);
  // Four characters for every started group of three, and room for the NUL.
  ReserveEncoded(length * 2 > (length + 2) / 3 * 4 ? length * 2 : (length + 2) / 3 * 4 + 1);
  // The encoded buffer already exists and is zeroed, so empty input reads as an empty text, not as
  // null.
  if (length == 0) return;
  Base64Encoder encoder(false);
  encoder.Put(m_pDecoded, length);
  // Completes the last group, which may hold fewer than three bytes, so it has to come before Get.
  encoder.Flush();
  m_nEncodedLength = encoder.Get(m_pEncoded);
}

void CCoderBuffer::DecodeText(const char* text) {
  Decode(reinterpret_cast<const BYTE*>(text ? text : ""), text ? static_cast<UINT>(std::strlen(text)) : 0);
}

void CCoderBuffer::Decode(const BYTE* data, UINT length) {
  SetEncodedInput(data, length);
  // Three bytes for every four characters kept: always fewer than the input.
  ReserveDecoded(length);
  // Also reached when the input was nothing but whitespace.
  if (m_nEncodedLength == 0) return;
  Base64Decoder decoder;
  decoder.Put(m_pEncoded, m_nEncodedLength);
  decoder.Flush();
  m_nDecodedLength = decoder.Get(m_pDecoded);
}
