/*
 * Runs the key schedule once into start_ and XORs data with a keystream drawn from the working
 * copy s_, so Reset needs only a copy.
 */
#include "platform/crypto/rc4.h"

#include <algorithm>
#include <utility>

namespace dvr {

Rc4::Rc4(std::span<const BYTE> key) {
  for (int n = 0; n < 256; ++n) start_[n] = static_cast<BYTE>(n);
  if (!key.empty()) {
    BYTE j = 0;
    for (std::size_t n = 0; n < 256; ++n) {
      // The key repeats as needed: with 3 bytes, n = 3 uses byte 0 again.
      j = static_cast<BYTE>(j + start_[n] + key[n % std::min<std::size_t>(key.size(), 256)]);
      std::swap(start_[n], start_[j]);
    }
  }
  Reset();
}

void Rc4::Reset() {
  s_ = start_;
  i_ = j_ = 0;
}

void Rc4::Apply(BYTE* data, std::size_t length) {
  for (std::size_t n = 0; n < length; ++n) {
    i_ = static_cast<BYTE>(i_ + 1);
    j_ = static_cast<BYTE>(j_ + s_[i_]);
    std::swap(s_[i_], s_[j_]);
    data[n] ^= s_[static_cast<BYTE>(s_[i_] + s_[j_])];
  }
}

}  // namespace dvr
