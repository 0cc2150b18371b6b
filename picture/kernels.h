// The row kernels behind picture/convert.h, one table per instruction set.
//
// Included by translation units built for different processors: only
// declarations, plain data and constants live here, nothing the compiler
// could emit once with AVX2 instructions and share with the other units.
#pragma once

#include <cstdint>

#include "picture/convert.h"

namespace picture::kernels {

// Two picture rows that share one chroma row; on the last row of a picture
// of odd height y1 == y0 and d1 == d0 (the row is written twice, alike).
// Chroma: `u` and `v` are sample 0 of the row; interleaved, v == u + 1 and
// a sample's U and V are two bytes apart from the next sample's.
struct RowPair {
  const std::uint8_t* y0;
  const std::uint8_t* y1;
  const std::uint8_t* u;
  const std::uint8_t* v;
  std::uint8_t* d0;
  std::uint8_t* d1;
  int width;
};
using RowPairFn = void (*)(const RowPair&);

// One chroma row: `n` samples.
using SplitFn = void (*)(const std::uint8_t* uv, std::uint8_t* u, std::uint8_t* v, int n);
using MergeFn = void (*)(const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* uv, int n);

struct Table {
  RowPairFn bgr[2][2];  // [formula][interleaved]
  RowPairFn uyvy[2];    // [interleaved]
  RowPairFn yuy2[2];
  SplitFn split;
  MergeFn merge;
};

extern const Table kPlainTable;
extern const Table kSse2Table;
extern const Table kAvx2Table;
extern const Table kAvx512Table;

// The plain code for pixels [from, width) of both rows of a pair; `from` is
// even. The vector kernels finish their rows with these.
void BgrTail(RgbFormula formula, bool interleaved, const RowPair& rows, int from);
void UyvyTail(bool interleaved, const RowPair& rows, int from);
void Yuy2Tail(bool interleaved, const RowPair& rows, int from);
void SplitPlain(const std::uint8_t* uv, std::uint8_t* u, std::uint8_t* v, int n);
void MergePlain(const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* uv, int n);

// `n` pixels with a chroma sample each (the samples a scaler picked) to
// 32-bit pixels B, G, R, 0.
using XrgbRowFn = void (*)(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n,
                           std::uint32_t* out);
void XrgbRowPlain(RgbFormula formula, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n,
                  std::uint32_t* out);
// [formula]
extern const XrgbRowFn kXrgbRowsSse2[2];
extern const XrgbRowFn kXrgbRowsAvx2[2];

// A scaler's 32 destination columns whose samples lie close together in
// their source rows: luma within 128 bytes of `luma`, chroma within 64
// samples of `chroma`, so that two reads of 64 bytes and one byte permute
// fetch each plane's samples of the whole block. The windows' masks cover
// only the bytes the block's samples span, so no read leaves the picture.
inline constexpr int kXrgbBlock = 32;
struct alignas(64) XrgbBlock {
  std::uint8_t lumaIndex[64];    // sample i at window byte lumaIndex[i] (i < 32)
  std::uint8_t planarPairs[64];  // U of sample i at byte 2i, V at 2i + 1: U window 0..63, V window 64..127
  std::uint8_t interleavedPairs[64];  // the same from the window of U V pairs
  std::uint64_t lumaMask[2];     // bytes of the two 64-byte luma reads that are read
  std::uint64_t chromaMask;      // bytes of the U read and of the V read
  std::uint64_t pairMask[2];     // bytes of the two reads of U V pairs
  std::int32_t first;            // the block's first destination column
  std::int32_t luma, chroma;     // source offsets of the windows (chroma in samples)
};
// One destination row from its source rows (y: the luma row; u, v: the
// chroma row's samples, for NV12 v == u + 1 and a sample two bytes on).
using XrgbBlocksFn = void (*)(const XrgbBlock* blocks, int count, const std::uint8_t* y, const std::uint8_t* u,
                              const std::uint8_t* v, std::uint32_t* out);
// [formula][interleaved]
extern const XrgbBlocksFn kXrgbBlocksAvx512[2][2];

// ---- the sixteen-bit formula in 16.16 fixed point ----
//
// Each colour is floor((luma * Y + u * U + v * V + constant) / 65536). A
// factor f is split as 65536 m + r with r a signed 16-bit number (luma: an
// unsigned one), so that the vector code forms the fraction with 16-bit
// multiplies and adds the whole multiples m separately. (The six-bit
// formula is exact in 16-bit lanes as it stands and needs none of this.)
struct Colour {
  int u, v, constant;
};
struct Formula {
  int luma;
  Colour blue, green, red;
};

inline constexpr Formula kSixteenBit{76284,
                                     {132252, 0, -18148800},
                                     {-25625, -53281, 8879424},
                                     {0, 104595, -14608704}};

// m and r of a factor; only ever evaluated by the compiler.
constexpr int Whole(int factor) { return (factor + 32768) >> 16; }
constexpr int Fraction(int factor) { return factor - Whole(factor) * 65536; }

static_assert(kSixteenBit.luma / 65536 == 1, "the luma factor is 1 and a fraction");

}  // namespace picture::kernels
