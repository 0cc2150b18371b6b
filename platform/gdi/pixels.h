// Pixel-level helpers shared by the raster code. Every surface the DCs draw
// on holds 32-bit pixels 0xXXRRGGBB (cairo's RGB24, BGRx in memory), rows
// top-down. Raster operations work on these words directly so that their
// results are exact, bit for bit, as on Windows.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"
#include "platform/gdi/region.h"

namespace dvr {

constexpr std::uint32_t ToPixel(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}
constexpr COLORREF FromPixel(std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

// One raster operation of the 256 (the index is bits 16..23 of a ROP code)
// applied bitwise to pattern, source and destination.
constexpr std::uint32_t Rop3(unsigned index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  std::uint32_t out = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(index & (1u << i))) continue;
    out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return out;
}

// Binary raster operations of pens (R2_*): index 1..16 over pen and destination.
constexpr std::uint32_t Rop2(int mode, std::uint32_t pen, std::uint32_t d) {
  // R2 codes number the 16 functions of (P, D) as truth table + 1, with the
  // table bits ordered P=1100, D=1010.
  const unsigned table = static_cast<unsigned>(mode - 1) & 0xF;
  std::uint32_t out = 0;
  for (unsigned i = 0; i < 4; ++i) {
    if (!(table & (1u << i))) continue;
    out |= ((i & 2) ? pen : ~pen) & ((i & 1) ? d : ~d);
  }
  return out;
}

// A view of 32-bit pixels.
struct PixelView {
  std::uint32_t* pixels = nullptr;
  int stride = 0;  // in pixels
  int width = 0;
  int height = 0;
  std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

// Calls fn(RECT) for each rectangle of `clip` that meets `rect`, cut to it.
template <typename F>
void ForEachClippedRect(const Region& clip, const RECT& rect, F&& fn) {
  for (const auto& band : clip.Bands()) {
    if (band.bottom <= rect.top) continue;
    if (band.top >= rect.bottom) break;
    const LONG top = band.top > rect.top ? band.top : rect.top;
    const LONG bottom = band.bottom < rect.bottom ? band.bottom : rect.bottom;
    for (const auto& s : band.spans) {
      const LONG left = s.left > rect.left ? s.left : rect.left;
      const LONG right = s.right < rect.right ? s.right : rect.right;
      if (left < right) fn(RECT{left, top, right, bottom});
    }
  }
}

}  // namespace dvr
