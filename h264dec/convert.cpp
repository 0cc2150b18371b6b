// Picture-level drivers over the row-pair converters, and the choice of
// converter for this processor.
#include "h264dec/convert.h"

#include <cstddef>
#include <cstring>

namespace velbin {
namespace {

// Walks the picture two rows at a time (they share a chroma row). The
// destination row of picture row r is r, or height - 1 - r when bottomUp.
void ForEachRowPair(const Planes& p, std::uint8_t* dst, int bytesPerPixel, bool bottomUp,
                    RowPairFn rows) {
  const std::ptrdiff_t dstStride = static_cast<std::ptrdiff_t>(p.width) * bytesPerPixel;
  auto dstRow = [&](int r) { return dst + (bottomUp ? p.height - 1 - r : r) * dstStride; };
  for (int r = 0; r < p.height; r += 2) {
    const int r1 = (r + 1 < p.height) ? r + 1 : r;
    rows(p.y + static_cast<std::ptrdiff_t>(r) * p.yStride,
         p.y + static_cast<std::ptrdiff_t>(r1) * p.yStride,
         p.u + static_cast<std::ptrdiff_t>(r / 2) * p.uStride,
         p.v + static_cast<std::ptrdiff_t>(r / 2) * p.vStride, dstRow(r), dstRow(r1), p.width);
  }
}

bool Usable(const Planes& p, const std::uint8_t* dst) {
  return dst && p.y && p.u && p.v && p.width > 0 && p.height > 0;
}

void CopyRows(const std::uint8_t* src, int stride, int width, int height, std::uint8_t*& dst) {
  for (int r = 0; r < height; ++r, dst += width)
    std::memcpy(dst, src + static_cast<std::ptrdiff_t>(r) * stride, static_cast<std::size_t>(width));
}

}  // namespace

bool ProcessorHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

void ToBgrReference(const Planes& p, std::uint8_t* dst) {
  if (Usable(p, dst)) ForEachRowPair(p, dst, 3, true, BgrRowPairScalar);
}
void ToBgrSse2(const Planes& p, std::uint8_t* dst) {
  if (Usable(p, dst)) ForEachRowPair(p, dst, 3, true, BgrRowPairSse2);
}
void ToBgrAvx2(const Planes& p, std::uint8_t* dst) {
  if (Usable(p, dst)) ForEachRowPair(p, dst, 3, true, BgrRowPairAvx2);
}
void ToUyvyReference(const Planes& p, std::uint8_t* dst) {
  if (Usable(p, dst)) ForEachRowPair(p, dst, 2, false, UyvyRowPairScalar);
}
void ToUyvySse2(const Planes& p, std::uint8_t* dst) {
  if (Usable(p, dst)) ForEachRowPair(p, dst, 2, false, UyvyRowPairSse2);
}
void ToUyvyAvx2(const Planes& p, std::uint8_t* dst) {
  if (Usable(p, dst)) ForEachRowPair(p, dst, 2, false, UyvyRowPairAvx2);
}

void ToBgr(const Planes& p, std::uint8_t* dst) {
  ProcessorHasAvx2() ? ToBgrAvx2(p, dst) : ToBgrSse2(p, dst);
}
void ToUyvy(const Planes& p, std::uint8_t* dst) {
  ProcessorHasAvx2() ? ToUyvyAvx2(p, dst) : ToUyvySse2(p, dst);
}

void CopyPlanes(const Planes& p, bool vFirst, std::uint8_t* dst) {
  if (!Usable(p, dst)) return;
  const int cw = (p.width + 1) / 2;
  const int ch = (p.height + 1) / 2;
  CopyRows(p.y, p.yStride, p.width, p.height, dst);
  CopyRows(vFirst ? p.v : p.u, vFirst ? p.vStride : p.uStride, cw, ch, dst);
  CopyRows(vFirst ? p.u : p.v, vFirst ? p.uStride : p.vStride, cw, ch, dst);
}

}  // namespace velbin
