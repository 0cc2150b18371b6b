// The raster engine under every blit: copies, stretches and raster
// operations on 32-bit pixels, clipped by a region, done on the pixel
// words themselves so results are exact.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/pixels.h"

namespace dvr {

class DeviceContext;

// The brush as a raster operation sees it: a colour or a tile repeated from
// the brush origin (surface coordinates).
struct PatternSource {
  bool none = false;  // a null brush: operations that need a pattern do nothing
  bool solid = true;
  std::uint32_t color = 0;
  std::vector<std::uint32_t> tile;
  int tileWidth = 0, tileHeight = 0;
  int originX = 0, originY = 0;

  std::uint32_t At(int x, int y) const {
    if (solid) return color;
    int tx = (x - originX) % tileWidth, ty = (y - originY) % tileHeight;
    if (tx < 0) tx += tileWidth;
    if (ty < 0) ty += tileHeight;
    return tile[static_cast<size_t>(ty) * tileWidth + tx];
  }
};

// The DC's current brush; hatch lines in the brush colour over the DC's
// background colour, as Windows draws them in blits.
PatternSource PatternOf(const DeviceContext& dc);

struct SourcePixels {
  const std::uint32_t* pixels = nullptr;
  int stride = 0;  // in pixels
  int width = 0, height = 0;
  const std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

constexpr unsigned RopIndex(DWORD rop) { return (rop >> 16) & 0xFF; }
constexpr bool RopUsesSource(unsigned i) { return ((i >> 2) & 0x33) != (i & 0x33); }
constexpr bool RopUsesPattern(unsigned i) { return (i >> 4) != (i & 0x0F); }

// One raster operation over a destination rectangle (surface coordinates)
// without a source: PatBlt and the fills.
void PatternFill(const PixelView& dst, const Region& clip, const RECT& rect, unsigned ropIndex,
                 const PatternSource& pattern);

// Source rectangle (sx, sy, sw, sh) onto destination (dx, dy, dw, dh), both
// in their surface coordinates; a negative width or height mirrors. Equal
// sizes copy; others stretch by nearest neighbour, or average the source
// box when `halftone`. The source rectangle is first cut to the source.
void StretchPixels(const PixelView& dst, const Region& clip, int dx, int dy, int dw, int dh, const SourcePixels& src,
                   int sx, int sy, int sw, int sh, unsigned ropIndex, const PatternSource& pattern, bool halftone);

// TransparentBlt: like a stretched SRCCOPY that skips source pixels of
// colour `key` (RGB only).
void StretchTransparent(const PixelView& dst, const Region& clip, const RECT& dstRect, const SourcePixels& src,
                        const RECT& srcRect, std::uint32_t key);

// AlphaBlend: source over destination with constant alpha `constant` and,
// when `perPixel`, the source's premultiplied alpha in its top byte.
void StretchAlpha(const PixelView& dst, const Region& clip, const RECT& dstRect, const SourcePixels& src,
                  const RECT& srcRect, int constant, bool perPixel);

}  // namespace dvr
