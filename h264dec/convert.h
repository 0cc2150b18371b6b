// Colour conversion of 8-bit 4:2:0 pictures for Velbin.
//
// BGR (kind 0) follows one fixed-point formula, per pixel, with U and V
// shared by a 2 × 2 block:
//   Y' = (Y - 16) * 74, U' = U - 128, V' = V - 128
//   B = (Y' + 129 U') >> 6, G = (Y' - 25 U' - 52 V') >> 6, R = (Y' + 102 V') >> 6
// with an arithmetic shift and each result saturated to 0..255 (BT.601
// studio range scaled by 64). The SIMD versions compute it in 16-bit lanes
// with a saturating add for B, the one sum that can exceed 16 bits; that
// gives exactly the bytes of the plain version, which is the reference.
//
// Every converter handles any width and height >= 1 exactly and writes
// only the destination's bytes; none allocates. The destination must not
// overlap the planes.
//
// This header is shared by translation units built for different
// processors, so it holds declarations only.
#pragma once

#include <cstdint>

namespace velbin {

struct Planes {
  const std::uint8_t* y;
  const std::uint8_t* u;  // (width + 1) / 2 by (height + 1) / 2
  const std::uint8_t* v;
  int yStride;
  int uStride;
  int vStride;
  int width;
  int height;
};

// 24-bit BGR, rows bottom-up (picture row 0 is the buffer's last row),
// width * 3 bytes a row.
void ToBgr(const Planes& p, std::uint8_t* dst);
// U Y V Y, rows top-down, width * 2 bytes a row; an odd width ends with the
// last pixel's U and Y.
void ToUyvy(const Planes& p, std::uint8_t* dst);

// The versions ToBgr/ToUyvy choose between, for tests and benchmarks.
void ToBgrReference(const Planes& p, std::uint8_t* dst);
void ToBgrSse2(const Planes& p, std::uint8_t* dst);
void ToBgrAvx2(const Planes& p, std::uint8_t* dst);  // needs AVX2
void ToUyvyReference(const Planes& p, std::uint8_t* dst);
void ToUyvySse2(const Planes& p, std::uint8_t* dst);
void ToUyvyAvx2(const Planes& p, std::uint8_t* dst);  // needs AVX2
bool ProcessorHasAvx2();

// Copies width x height of the picture, then its two chroma planes, packed
// into dst: U before V, or V before U when vFirst.
void CopyPlanes(const Planes& p, bool vFirst, std::uint8_t* dst);

// Two picture rows that share one chroma row; the rows are the same when a
// picture of odd height ends. Pixels [0, width).
using RowPairFn = void (*)(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                           const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width);

void BgrRowPairScalar(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                      const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width);
void BgrRowPairSse2(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                    const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width);
void BgrRowPairAvx2(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                    const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width);
void UyvyRowPairScalar(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                       const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width);
void UyvyRowPairSse2(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                     const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width);
void UyvyRowPairAvx2(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                     const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width);

// Pixels [from, to) of one row; `from` is even. The SIMD rows finish with
// these.
void BgrRowScalar(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                  std::uint8_t* d, int from, int to);
void UyvyRowScalar(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                   std::uint8_t* d, int from, int to);

}  // namespace velbin
