// The RC2 block cipher (64-bit blocks, variable key, effective key length
// chosen separately from the key length), as publicly defined in RFC 2268.
// Only the block transform lives here; chaining and padding belong to the
// session key (session_key.h). An Rc2 object is immutable after
// construction and may be shared between threads.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/base/wintypes.h"

namespace dvr {

class Rc2 {
 public:
  static constexpr unsigned kBlockSize = 8;

  // key: 1 to 128 bytes; effectiveBits: 1 to 1024. Out-of-range values are
  // the caller's bug and are clamped rather than read out of bounds.
  Rc2(std::span<const BYTE> key, unsigned effectiveBits);

  void EncryptBlock(const BYTE in[kBlockSize], BYTE out[kBlockSize]) const;
  void DecryptBlock(const BYTE in[kBlockSize], BYTE out[kBlockSize]) const;

 private:
  std::array<std::uint16_t, 64> k_{};
};

}  // namespace dvr
