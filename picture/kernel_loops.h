// What the vector kernels share: the kernels each file defines and the
// table made of them, blocks over a row, blocks over a chroma row, whole
// multiples in 16-bit lanes and the packed rows' last pixel.
//
// Included only by the kernel files, each built for another processor
// (convert_sse2.cpp, convert_avx2.cpp, convert_avx512.cpp). So everything
// here lives in an unnamed namespace: each file compiles its own copy with
// its own instructions. An inline function or template of external linkage
// would be one function to the linker, which could keep the AVX-512 copy
// for a processor without AVX-512.
#pragma once

#include "picture/kernels.h"

namespace picture::kernels {
namespace {

// ---- what each kernel file defines ----

// The colour maths of the two formulas: the six-bit one, and any formula
// of kernels.h in 16.16 fixed point.
struct SixBit;
template <const Formula& F, RgbFormula kTag>
struct SixteenBit;
using SixteenBitPart = SixteenBit<kSixteenBit, RgbFormula::kSixteenBitFraction>;

template <class Maths, bool kInterleaved>
void Bgr(const RowPair& pair);
// U Y V Y when kChromaFirst, else Y U Y V.
template <bool kInterleaved, bool kChromaFirst>
void Packed(const RowPair& pair);
void Split(const std::uint8_t* uv, std::uint8_t* u, std::uint8_t* v, int n);
void Merge(const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* uv, int n);

// Those kernels in their places in the file's table.
constexpr Table KernelTable() {
  return {
      {{Bgr<SixBit, false>, Bgr<SixBit, true>}, {Bgr<SixteenBitPart, false>, Bgr<SixteenBitPart, true>}},
      {Packed<false, true>, Packed<true, true>},
      {Packed<false, false>, Packed<true, false>},
      Split,
      Merge,
  };
}

// ---- loops ----

// Blocks of kStep pixels start at even pixels so chroma samples stay whole.
// A width that is not a multiple of the step ends with one block laid over
// the previous one (the same bytes again) and, for an odd width, one plain
// pixel; a width below a step has no block. The pixels done come back.
template <int kStep, class Block>
int EachBlock(int width, Block block) {
  int x = 0;
  for (; x + kStep <= width; x += kStep) block(x);
  if (x < width && width >= kStep) {
    x = (width - kStep) & ~1;
    block(x);
    x += kStep;
  }
  return x;
}

// kStep chroma samples a step, the last step laid over the one before; fewer
// samples than a step have none. The samples done come back.
template <int kStep, class Block>
int EachSampleBlock(int n, Block block) {
  int i = 0;
  for (; i + kStep <= n; i += kStep) block(i);
  if (i < n && n >= kStep) {
    block(n - kStep);
    i = n;
  }
  return i;
}

// Adds m * x for a whole multiple m known to the compiler, with the 16-bit
// lane add and subtract of `Lanes` (Lanes::Add, Lanes::Sub).
template <int m, class Lanes, class V>
inline V AddMultiple(V sum, V x) {
  static_assert(m >= -2 && m <= 2, "whole multiples of one colour are small");
  if constexpr (m == 1) return Lanes::Add(sum, x);
  if constexpr (m == 2) return Lanes::Add(sum, Lanes::Add(x, x));
  if constexpr (m == -1) return Lanes::Sub(sum, x);
  if constexpr (m == -2) return Lanes::Sub(sum, Lanes::Add(x, x));
  return sum;
}

// Pixels [from, width) of a packed row pair: U Y V Y when kChromaFirst,
// else Y U Y V.
template <bool kChromaFirst>
inline void PackedTail(bool interleaved, const RowPair& rows, int from) {
  if constexpr (kChromaFirst) {
    UyvyTail(interleaved, rows, from);
  } else {
    Yuy2Tail(interleaved, rows, from);
  }
}

}  // namespace
}  // namespace picture::kernels
