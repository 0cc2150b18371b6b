/*
 * Keeps the total length in step with the blocks: Append adds a block's size and Take subtracts
 * it. Get drains through Take, so the total is back at 0 when it returns.
 */
#include "setup/core/crypto/crypt_buffer_queue.h"

#include <cstring>

CryptBufferQueue::~CryptBufferQueue() { CryptBufferQueue::Clear(); }

void CryptBufferQueue::Clear() {
  for (CryptBuffer* block : m_blocks) delete block;
  m_blocks.clear();
  m_totalLength = 0;
}

void CryptBufferQueue::Append(CryptBuffer* block) {
  if (!block) return;
  m_totalLength += block->Size();
  m_blocks.push_back(block);
}

unsigned CryptBufferQueue::Size() { return m_totalLength; }

unsigned CryptBufferQueue::Get(BYTE* out) {
  if (!out) return 0;
  unsigned copied = 0;
  while (CryptBuffer* block = Take()) {
    // An empty block has a null Data(), which must not reach memcpy.
    if (block->Size()) std::memcpy(out + copied, block->Data(), block->Size());
    copied += block->Size();
    delete block;  // wipes it
  }
  return copied;
}

CryptBuffer* CryptBufferQueue::Take() {
  if (m_blocks.empty()) return nullptr;
  CryptBuffer* block = m_blocks.front();
  m_blocks.pop_front();
  m_totalLength -= block->Size();
  return block;
}
