// CSharedFile over GlobalAlloc, GlobalReAlloc and GlobalLock.
#include "platform/mfc/shared_file.h"

#include <algorithm>
#include <cstring>

#include "platform/base/errors.h"

// A growth step of 0 is raised to 1, because Reserve divides by it.
CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : m_flags(nAllocFlags | GMEM_MOVEABLE), m_grow(std::max(nGrowBytes, 1u)) {}

CSharedFile::~CSharedFile() { Close(); }

// Takes the total size needed, not the extra bytes. Position and length stay as they are, so a
// caller that gets FALSE has changed nothing.
BOOL CSharedFile::Reserve(DWORD bytes) {
  if (bytes <= m_capacity) return TRUE;
  if (!m_allowGrow) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // Rounds up to whole growth steps: 5000 bytes with a step of 4096 ask for 8192.
  DWORD wanted = (bytes + m_grow - 1) / m_grow * m_grow;
  HGLOBAL grown = m_block ? GlobalReAlloc(m_block, wanted, m_flags & GMEM_ZEROINIT) : GlobalAlloc(m_flags, wanted);
  if (!grown) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  m_block = grown;
  m_capacity = wanted;
  return TRUE;
}

BOOL CSharedFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return TRUE;
  // Compared by subtraction, because m_position + nCount could wrap past 32 bits and look small to
  // Reserve.
  if (!lpBuf || m_position > 0xFFFFFFFFu - nCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Reserve(m_position + nCount)) return FALSE;
  auto* bytes = static_cast<char*>(GlobalLock(m_block));
  // A Seek past the end leaves a gap that would show old memory: with length 3 and position 8,
  // bytes 3 to 7 are zeroed.
  if (m_position > m_length) std::memset(bytes + m_length, 0, m_position - m_length);
  std::memcpy(bytes + m_position, lpBuf, nCount);
  GlobalUnlock(m_block);
  m_position += nCount;
  m_length = std::max(m_length, m_position);
  return TRUE;
}

UINT CSharedFile::Read(void* lpBuf, UINT nCount) {
  if (!lpBuf || m_position >= m_length) return 0;
  UINT n = std::min<UINT>(nCount, m_length - m_position);
  std::memcpy(lpBuf, static_cast<const char*>(GlobalLock(m_block)) + m_position, n);
  GlobalUnlock(m_block);
  m_position += n;
  return n;
}

LONG CSharedFile::Seek(LONG lOff, UINT nFrom) {
  // Worked out in 64 bits so that the sum cannot wrap. The position may lie beyond the length,
  // which allocates nothing until a write; the upper bound is what the LONG answer can hold.
  long long base = nFrom == begin ? 0 : nFrom == current ? m_position : m_length;
  long long at = base + lOff;
  if (at < 0 || at > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  m_position = static_cast<DWORD>(at);
  return static_cast<LONG>(at);
}

BOOL CSharedFile::SetLength(DWORD dwNewLen) {
  if (!Reserve(dwNewLen)) return FALSE;
  if (dwNewLen > m_length) {
    std::memset(static_cast<char*>(GlobalLock(m_block)) + m_length, 0, dwNewLen - m_length);
    GlobalUnlock(m_block);
  }
  m_length = dwNewLen;
  // Shrinking keeps the capacity but pulls a position beyond the new end back to it.
  m_position = std::min(m_position, m_length);
  return TRUE;
}

HGLOBAL CSharedFile::Detach() {
  if (!m_block && !Reserve(1)) return nullptr;
  HGLOBAL block = m_block;
  if (m_capacity > std::max<DWORD>(m_length, 1)) {
    // When shrinking fails, the larger block is handed on as it is, with the data intact.
    if (HGLOBAL shrunk = GlobalReAlloc(block, std::max<DWORD>(m_length, 1), 0)) block = shrunk;
  }
  m_block = nullptr;
  m_capacity = m_length = m_position = 0;
  m_allowGrow = true;
  return block;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow) {
  Close();
  m_block = hGlobalMemory;
  m_capacity = m_length = static_cast<DWORD>(GlobalSize(hGlobalMemory));
  m_position = 0;
  m_allowGrow = bAllowGrow != FALSE;
}

void CSharedFile::Close() {
  if (m_block) GlobalFree(m_block);
  m_block = nullptr;
  m_capacity = m_length = m_position = 0;
  m_allowGrow = true;
}
