// The first-in, first-out byte queue a Coder writes its output into.
// Not thread-safe; owned by one coder.
#pragma once

#include <deque>

#include "platform/base/wintypes.h"

class ByteQueue {
 public:
  void Append(BYTE value) { m_bytes.push_back(value); }
  void Clear() { m_bytes.clear(); }
  unsigned Size() const { return static_cast<unsigned>(m_bytes.size()); }

  // Moves every waiting byte to out, in order; out must hold Size() bytes.
  unsigned TakeAll(BYTE* out);

 private:
  std::deque<BYTE> m_bytes;
};
