// A first-in, first-out queue of CryptBuffer blocks and their total length.
// The queue owns the blocks it holds; a block taken out with Take belongs to
// the caller. Used by one thread.
#pragma once

#include <deque>

#include "setup/core/crypto/crypt_buffer.h"

class CryptBufferQueue {
 public:
  CryptBufferQueue() = default;
  virtual ~CryptBufferQueue();
  CryptBufferQueue(const CryptBufferQueue&) = delete;
  CryptBufferQueue& operator=(const CryptBufferQueue&) = delete;

  // Frees every block; the total length becomes 0.
  virtual void Clear();
  // Queues the block (the queue now owns it) and adds its size to the total.
  virtual void Append(CryptBuffer* block);
  virtual unsigned Size();
  // Copies every block in order to out, which holds at least Size() bytes,
  // then wipes and frees the blocks; returns the number of bytes copied.
  // A null out copies nothing and keeps the blocks (returns 0).
  virtual unsigned Get(BYTE* out);

  // The oldest block, now owned by the caller, or null when none is left.
  CryptBuffer* Take();

 private:
  unsigned m_totalLength = 0;
  std::deque<CryptBuffer*> m_blocks;
};
