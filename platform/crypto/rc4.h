// The RC4 stream cipher. The state advances with every byte; Reset goes
// back to the state right after the key schedule. Not thread-safe.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/base/wintypes.h"

namespace dvr {

class Rc4 {
 public:
  explicit Rc4(std::span<const BYTE> key);  // key: 1 to 256 bytes
  void Reset();
  void Apply(BYTE* data, std::size_t length);  // encrypts and decrypts alike

 private:
  std::array<BYTE, 256> start_{};
  std::array<BYTE, 256> s_{};
  BYTE i_ = 0, j_ = 0;
};

}  // namespace dvr
