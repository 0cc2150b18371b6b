// One block of cipher output. Its bytes are wiped before they are freed, so
// plain text does not linger in freed memory.
#pragma once

#include "platform/base/wintypes.h"

class CryptBuffer {
 public:
  explicit CryptBuffer(DWORD size = 0);
  // A block holding a copy of size bytes of data.
  CryptBuffer(const BYTE* data, DWORD size);
  ~CryptBuffer();
  CryptBuffer(const CryptBuffer&) = delete;
  CryptBuffer& operator=(const CryptBuffer&) = delete;

  // A new block of the given size; the old content is wiped and not kept.
  // The same size changes nothing.
  void Resize(DWORD size);

  BYTE* Data() { return m_pData; }
  const BYTE* Data() const { return m_pData; }
  DWORD Size() const { return m_dwSize; }

 private:
  void Wipe();

  BYTE* m_pData = nullptr;
  DWORD m_dwSize = 0;
};
