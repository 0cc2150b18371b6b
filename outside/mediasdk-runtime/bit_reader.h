// Reads a sequence header bit by bit, most significant bit first. Reading
// past the end gives zeros and marks the reader overrun, so a header cut
// short by the end of the data is told apart from a wrong one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mfxsw {

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint32_t Bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 1 | Bit();
    return value;
  }
  uint32_t Bit() {
    if (pos_ >= size_ * 8) {
      overrun_ = true;
      return 0;
    }
    const uint32_t bit = data_[pos_ / 8] >> (7 - pos_ % 8) & 1u;
    ++pos_;
    return bit;
  }
  void Skip(size_t count) {
    for (size_t i = 0; i < count; ++i) Bit();
  }
  // Exp-Golomb codes of AVC; a code longer than 32 bits is corrupt data and
  // marks the reader overrun.
  uint32_t Unsigned() {
    int zeros = 0;
    while (Bit() == 0) {
      if (overrun_ || ++zeros > 31) {
        overrun_ = true;
        return 0;
      }
    }
    return zeros ? (1u << zeros) - 1 + Bits(zeros) : 0;
  }
  int32_t Signed() {
    const uint32_t code = Unsigned();
    return code & 1 ? static_cast<int32_t>((code + 1) / 2) : -static_cast<int32_t>(code / 2);
  }
  bool Overrun() const { return overrun_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool overrun_ = false;
};

}  // namespace mfxsw
