/*
 * Hands over the queued bytes oldest first, reading the count before clearing.
 */
#include "setup/core/crypto/byte_queue.h"

unsigned ByteQueue::TakeAll(BYTE* out) {
  const unsigned count = Size();
  unsigned n = 0;
  for (BYTE value : m_bytes) out[n++] = value;
  m_bytes.clear();
  return count;
}
