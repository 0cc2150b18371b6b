/*
 * Owns one heap array and its length; a size of 0 is held as a null pointer.
 */
#include "setup/core/crypto/crypt_buffer.h"

#include <openssl/crypto.h>

#include <cstring>

CryptBuffer::CryptBuffer(DWORD size) : m_pData(size ? new BYTE[size]() : nullptr), m_dwSize(size) {}

CryptBuffer::CryptBuffer(const BYTE* data, DWORD size) : CryptBuffer(size) {
  if (size) std::memcpy(m_pData, data, size);
}

CryptBuffer::~CryptBuffer() { Wipe(); }

void CryptBuffer::Wipe() {
  // OPENSSL_cleanse is not optimised away the way a memset before delete can be.
  if (m_pData) OPENSSL_cleanse(m_pData, m_dwSize);
  delete[] m_pData;
  m_pData = nullptr;
  m_dwSize = 0;
}

void CryptBuffer::Resize(DWORD size) {
  if (size == m_dwSize) return;
  // Allocated before the old block is wiped, so a failed allocation throws with the old content
  // intact.
  BYTE* fresh = size ? new BYTE[size]() : nullptr;
  Wipe();
  m_pData = fresh;
  m_dwSize = size;
}
