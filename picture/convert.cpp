// Picture-level drivers over the row kernels, and the choice of kernels for
// this processor.
#include "picture/convert.h"

#include <cstring>

#include "picture/kernels.h"

namespace picture {
namespace {

using kernels::RowPair;
using kernels::RowPairFn;
using kernels::Table;

// Does not ask whether this processor can run the kernels, so whoever names kAvx2 or kAvx512 must
// check IsaAvailable first. A value outside the enum gets the plain table.
const Table& TableFor(Isa isa) {
  switch (isa) {
    case Isa::kPlain: return kernels::kPlainTable;
    case Isa::kSse2: return kernels::kSse2Table;
    case Isa::kAvx2: return kernels::kAvx2Table;
    case Isa::kAvx512: return kernels::kAvx512Table;
  }
  return kernels::kPlainTable;
}

// The conversions ask this before touching a row; EachRowPair relies on it and checks nothing
// itself.
bool Usable(const Yuv420& s) { return s.y && s.u && s.v && s.width > 0 && s.height > 0; }

// Rounds up so an odd last column keeps its chroma sample: width 5 gives 3, not 2.
int ChromaWidth(const Yuv420& s) { return (s.width + 1) / 2; }
int ChromaHeight(const Yuv420& s) { return (s.height + 1) / 2; }

// Walks the picture two rows at a time (they share a chroma row).
void EachRowPair(const Yuv420& s, std::uint8_t* dst, std::ptrdiff_t stride, RowPairFn rows) {
  for (int r = 0; r < s.height; r += 2) {
    // An odd last row is paired with itself: at height 5 the last round has r = 4, r1 = 4 and
    // chroma row 2, and the kernel gets the same rows twice. Taking r + 1 there would run past the
    // picture.
    const int r1 = r + 1 < s.height ? r + 1 : r;
    // Strides are signed, so a negative one steps backwards from the first row. For an interleaved
    // source v is u + 1 with the same stride, so the same arithmetic serves both layouts.
    const RowPair pair{s.y + r * s.yStride,       s.y + r1 * s.yStride,  s.u + (r / 2) * s.uStride,
                       s.v + (r / 2) * s.vStride, dst + r * stride,      dst + r1 * stride,
                       s.width};
    rows(pair);
  }
}

}  // namespace

Yuv420 Planar(const std::uint8_t* y, std::ptrdiff_t yStride, const std::uint8_t* u, std::ptrdiff_t uStride,
              const std::uint8_t* v, std::ptrdiff_t vStride, int width, int height) {
  Yuv420 s;
  s.y = y, s.u = u, s.v = v;
  s.yStride = yStride, s.uStride = uStride, s.vStride = vStride;
  s.width = width, s.height = height;
  return s;
}

Yuv420 SemiPlanar(const std::uint8_t* y, std::ptrdiff_t yStride, const std::uint8_t* uv, std::ptrdiff_t uvStride,
                  int width, int height) {
  // A null uv must give a null v too: adding 1 to it would produce a bad pointer that no longer
  // compares as null.
  Yuv420 s = Planar(y, yStride, uv, uvStride, uv ? uv + 1 : nullptr, uvStride, width, height);
  s.interleaved = true;
  return s;
}

bool IsaAvailable(Isa isa) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  // All three features are required, so a processor with AVX512BW but without AVX512VBMI is given
  // the AVX2 code.
  static const bool avx512 = avx2 && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
  switch (isa) {
    case Isa::kAvx2: return avx2;
    case Isa::kAvx512: return avx512;
    default: return true;
  }
}

Isa ChosenIsa() {
  // Tried from the widest down and settled once, on the first call. kPlain is never chosen here;
  // it has to be asked for by name.
  static const Isa chosen = IsaAvailable(Isa::kAvx512) ? Isa::kAvx512
                            : IsaAvailable(Isa::kAvx2) ? Isa::kAvx2
                                                       : Isa::kSse2;
  return chosen;
}

void CopyRows(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst, std::ptrdiff_t dstStride,
              std::size_t bytes, int rows) {
  if (!src || !dst || bytes == 0 || rows <= 0) return;
  const auto whole = static_cast<std::ptrdiff_t>(bytes);
  // Rows without gaps on both sides go in one copy: 1920 x 1080 of luma is 2073600 bytes. A
  // negative or padded stride takes the loop, which leaves the padding alone.
  if (srcStride == whole && dstStride == whole) {
    std::memcpy(dst, src, bytes * static_cast<std::size_t>(rows));
    return;
  }
  for (int r = 0; r < rows; ++r) std::memcpy(dst + r * dstStride, src + r * srcStride, bytes);
}

void ToBgr24With(Isa isa, const Yuv420& src, RgbFormula formula, std::uint8_t* dst, std::ptrdiff_t dstStride) {
  if (!Usable(src) || !dst) return;
  // The table is indexed by formula, then by layout (false 0, true 1), so its entries must be in
  // that order.
  const int f = formula == RgbFormula::kSixBitFraction ? 0 : 1;
  EachRowPair(src, dst, dstStride, TableFor(isa).bgr[f][src.interleaved]);
}

void ToUyvyWith(Isa isa, const Yuv420& src, std::uint8_t* dst, std::ptrdiff_t dstStride) {
  if (Usable(src) && dst) EachRowPair(src, dst, dstStride, TableFor(isa).uyvy[src.interleaved]);
}

void ToYuy2With(Isa isa, const Yuv420& src, std::uint8_t* dst, std::ptrdiff_t dstStride) {
  if (Usable(src) && dst) EachRowPair(src, dst, dstStride, TableFor(isa).yuy2[src.interleaved]);
}

void ToPlanarWith(Isa isa, const Yuv420& src, std::uint8_t* y, std::ptrdiff_t yStride, std::uint8_t* u,
                  std::ptrdiff_t uStride, std::uint8_t* v, std::ptrdiff_t vStride) {
  if (!Usable(src) || !y || !u || !v) return;
  const int cw = ChromaWidth(src), ch = ChromaHeight(src);
  CopyRows(src.y, src.yStride, y, yStride, static_cast<std::size_t>(src.width), src.height);
  if (!src.interleaved) {
    CopyRows(src.u, src.uStride, u, uStride, static_cast<std::size_t>(cw), ch);
    CopyRows(src.v, src.vStride, v, vStride, static_cast<std::size_t>(cw), ch);
    return;
  }
  const kernels::SplitFn split = TableFor(isa).split;
  // The last argument counts U V pairs, not bytes: each call reads 2 * cw bytes and writes cw to
  // each plane.
  for (int r = 0; r < ch; ++r) split(src.u + r * src.uStride, u + r * uStride, v + r * vStride, cw);
}

void ToSemiPlanarWith(Isa isa, const Yuv420& src, std::uint8_t* y, std::ptrdiff_t yStride, std::uint8_t* uv,
                      std::ptrdiff_t uvStride) {
  if (!Usable(src) || !y || !uv) return;
  const int cw = ChromaWidth(src), ch = ChromaHeight(src);
  CopyRows(src.y, src.yStride, y, yStride, static_cast<std::size_t>(src.width), src.height);
  if (src.interleaved) {
    // A pair is two bytes, so width 5 copies 6 bytes a row, one more than its luma row; the
    // destination stride must allow for that.
    CopyRows(src.u, src.uStride, uv, uvStride, 2 * static_cast<std::size_t>(cw), ch);
    return;
  }
  const kernels::MergeFn merge = TableFor(isa).merge;
  for (int r = 0; r < ch; ++r) merge(src.u + r * src.uStride, src.v + r * src.vStride, uv + r * uvStride, cw);
}

void ToBgr24(const Yuv420& src, RgbFormula formula, std::uint8_t* dst, std::ptrdiff_t dstStride) {
  // The plain-named conversions differ from their With forms only in taking the kernels ChosenIsa
  // found usable.
  ToBgr24With(ChosenIsa(), src, formula, dst, dstStride);
}
void ToUyvy(const Yuv420& src, std::uint8_t* dst, std::ptrdiff_t dstStride) {
  ToUyvyWith(ChosenIsa(), src, dst, dstStride);
}
void ToYuy2(const Yuv420& src, std::uint8_t* dst, std::ptrdiff_t dstStride) {
  ToYuy2With(ChosenIsa(), src, dst, dstStride);
}
void ToPlanar(const Yuv420& src, std::uint8_t* y, std::ptrdiff_t yStride, std::uint8_t* u, std::ptrdiff_t uStride,
              std::uint8_t* v, std::ptrdiff_t vStride) {
  ToPlanarWith(ChosenIsa(), src, y, yStride, u, uStride, v, vStride);
}
void ToSemiPlanar(const Yuv420& src, std::uint8_t* y, std::ptrdiff_t yStride, std::uint8_t* uv,
                  std::ptrdiff_t uvStride) {
  ToSemiPlanarWith(ChosenIsa(), src, y, yStride, uv, uvStride);
}

}  // namespace picture
