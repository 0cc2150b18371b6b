/*
 * Passes input byte by byte through the virtual PutByte, so subclasses transform it there, and
 * collects the results in an owned queue.
 */
#include "setup/core/crypto/coder.h"

Coder::Coder(ByteQueue* queue) : m_queue(queue ? queue : new ByteQueue) {}

Coder::~Coder() {
  m_queue->Clear();
  // A queue handed to the constructor is deleted here too, so it must come from new and have no
  // other owner.
  delete m_queue;
}

void Coder::Clear() { m_queue->Clear(); }

void Coder::Put(const BYTE* data, unsigned length) {
  if (length == 0) return;
  if (!data) throw CoderException("Coder::Put() -- parameter required non-null value");
  for (unsigned i = 0; i < length; ++i) PutByte(data[i]);
}

void Coder::PutByte(BYTE value) { Emit(value); }

void Coder::Flush() {}

unsigned Coder::Size() { return m_queue->Size(); }

unsigned Coder::Get(BYTE* out) {
  if (!out) throw CoderException("Coder::Get() -- parameter required non-null value");
  return m_queue->TakeAll(out);
}
