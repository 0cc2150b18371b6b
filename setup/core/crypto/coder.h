// Byte-stream coders: bytes go in through Put, come out of the coder's own
// queue through Get. The base Coder copies bytes unchanged; Base64Encoder,
// Base64Decoder and HexEncoder transform them. Usage: Put the whole input,
// Flush, Size, then Get into a buffer of at least Size() bytes (one more for
// a NUL when the caller wants text). A coder is used by one thread.
#pragma once

#include "platform/base/wintypes.h"
#include "setup/core/crypto/byte_queue.h"
#include "setup/core/crypto/exception.h"

class Coder {
 public:
  // Misuse of a coder: an empty Put or a null Get buffer.
  class CoderException : public Exception {
   public:
    using Exception::Exception;
  };

  // Takes ownership of queue; with none, starts an empty one.
  explicit Coder(ByteQueue* queue = nullptr);
  virtual ~Coder();
  Coder(const Coder&) = delete;
  Coder& operator=(const Coder&) = delete;

  virtual void Clear();
  // PutByte for each byte; length 0 does nothing here, subclasses throw.
  // Throws CoderException when data is null and length is not 0.
  virtual void Put(const BYTE* data, unsigned length);
  virtual void PutByte(BYTE value);
  // Writes out whatever the coder still holds back.
  virtual void Flush();
  virtual unsigned Size();
  // Moves every waiting byte into out and returns their number (0 when
  // none, out untouched). Throws CoderException when out is null.
  virtual unsigned Get(BYTE* out);

 protected:
  void Emit(BYTE value) { m_queue->Append(value); }

 private:
  ByteQueue* m_queue;
};
