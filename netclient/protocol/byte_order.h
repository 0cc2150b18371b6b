// Little-endian and fixed-width decimal writers and readers for records that
// cross the wire. Every record is written field by field through these, so
// the layout never depends on the compiler's padding or the host's byte order.
#pragma once

#include <cstddef>
#include <cstdint>

#include <cstdint>

namespace quorvel {

inline void PutU8(std::uint8_t* p, std::uint32_t v) { p[0] = static_cast<std::uint8_t>(v); }

inline void PutU16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// The 16-bit fields of the motion-search, millisecond-move and text-search
// requests go high byte first.
inline void PutU16HighFirst(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}

inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint16_t GetU16HighFirst(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Writes `value` as exactly `width` ASCII digits, zero-padded on the left and
// without terminator ("%0*d" without its overflow): digits beyond the width
// are cut from the left, and a negative value is written as zeros.
inline void PutDecimal(std::uint8_t* p, int width, long long value) {
  if (value < 0) value = 0;
  for (int i = width - 1; i >= 0; --i) {
    p[i] = static_cast<std::uint8_t>('0' + value % 10);
    value /= 10;
  }
}

// Copies two code letters into place.
inline void PutCode(std::uint8_t* p, const char* code) {
  p[0] = static_cast<std::uint8_t>(code[0]);
  p[1] = static_cast<std::uint8_t>(code[1]);
}

}  // namespace quorvel
