// Velbin's pictures in the layouts its callers ask for, through the shared
// conversions of picture/convert.h (whose tests hold the vector code to the
// plain reference).
//
// BGR (kinds 0 and 2) follows the six-bit formula, per pixel, with U and V
// shared by a 2 x 2 block:
//   Y' = (Y - 16) * 74, U' = U - 128, V' = V - 128
//   B = (Y' + 129 U') >> 6, G = (Y' - 25 U' - 52 V') >> 6, R = (Y' + 102 V') >> 6
// with an arithmetic shift and each result saturated to 0..255 (BT.601
// studio range scaled by 64).
//
// Every converter handles any width and height >= 1 exactly and writes
// only the destination's bytes; none allocates. The destination must not
// overlap the planes.
#pragma once

#include <cstdint>

#include "picture/convert.h"

namespace velbin {

// Three planes, chroma (width + 1) / 2 by (height + 1) / 2.
using Planes = picture::Yuv420;

// 24-bit BGR, rows bottom-up (picture row 0 is the buffer's last row),
// width * 3 bytes a row.
void ToBgr(const Planes& p, std::uint8_t* dst);
// U Y V Y, rows top-down, width * 2 bytes a row; an odd width ends with the
// last pixel's U and Y.
void ToUyvy(const Planes& p, std::uint8_t* dst);

// The same by the plain reference code, for tests.
void ToBgrReference(const Planes& p, std::uint8_t* dst);
void ToUyvyReference(const Planes& p, std::uint8_t* dst);

// Copies width x height of the picture, then its two chroma planes, packed
// into dst: U before V, or V before U when vFirst.
void CopyPlanes(const Planes& p, bool vFirst, std::uint8_t* dst);

}  // namespace velbin
