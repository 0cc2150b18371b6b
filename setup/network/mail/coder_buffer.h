// CCoderBuffer: Base64 of the SMTP authentication exchanges (the LOGIN
// prompts and answers, the CRAM-MD5 challenge and response) into buffers
// the object owns.
//
// The coding itself is Base64Encoder (no line breaks: any length gives one
// line, "=" padded) and Base64Decoder; this class adds only the buffer
// rules. Both buffers grow in steps of 4096 bytes and are zero-filled on
// every operation, so the results read as NUL-terminated texts (a decoded
// text ends at its first NUL byte).
//
// Decoding drops whitespace (the control bytes 7 to 13 and the space)
// before it keeps the input, and skips every other byte outside the
// alphabet too ("=" included): a server prompt with stray characters
// decodes to the bytes its alphabet characters carry, never to bytes made
// up from the stray ones. GetDataSize is the number of bytes decoded.
//
// Not thread-safe; one object per exchange.
#pragma once

#include "platform/base/wintypes.h"

class CCoderBuffer {
 public:
  CCoderBuffer() = default;
  virtual ~CCoderBuffer();
  CCoderBuffer(const CCoderBuffer&) = delete;
  CCoderBuffer& operator=(const CCoderBuffer&) = delete;

  // The text's bytes without its NUL; null counts as empty.
  virtual void EncodeText(const char* text);
  virtual void Encode(const BYTE* data, UINT length);
  virtual void DecodeText(const char* text);
  virtual void Decode(const BYTE* data, UINT length);

  // Valid until the next operation; null before the first one.
  virtual const BYTE* GetData() const { return m_pDecoded; }
  virtual const char* GetEncoded() const { return reinterpret_cast<const char*>(m_pEncoded); }
  virtual UINT GetDataSize() const { return m_nDecodedLength; }
  virtual UINT GetEncodedSize() const { return m_nEncodedLength; }

 protected:
  // Makes room for n bytes: below n the buffer is replaced by one of
  // ((n / 4096) + 1) * 4096 bytes, always more than n. Then the whole buffer
  // is zero-filled and its length set to 0.
  virtual void ReserveEncoded(UINT n);
  virtual void ReserveDecoded(UINT n);
  // Copies the input in: the plain bytes as they are, the text without whitespace.
  virtual void SetEncodedInput(const BYTE* data, UINT length);
  virtual void SetDecodedInput(const BYTE* data, UINT length);
  virtual bool IsWhitespace(BYTE value) const { return value == ' ' || (value >= 7 && value <= 13); }

 private:
  static void Reserve(BYTE*& buffer, UINT& capacity, UINT& length, UINT n);

  BYTE* m_pDecoded = nullptr;
  BYTE* m_pEncoded = nullptr;
  UINT m_nDecodedCapacity = 0;
  UINT m_nEncodedCapacity = 0;
  UINT m_nDecodedLength = 0;
  UINT m_nEncodedLength = 0;
};
