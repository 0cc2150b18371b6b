/*
 * Fills, copies, stretches and blends 32-bit pixel words inside a clip region. PatternOf turns a
 * DC's brush into a PatternSource, which PatternFill and StretchPixels combine with source and
 * destination pixels through ApplyRop. The stretching routines first build one lookup table per
 * axis with AxisMap, so their inner loops find a source pixel by table reads. ForEachClippedRect
 * hands them the rectangles to write, in surface coordinates, and nothing is kept between calls.
 */
#include "platform/gdi/blit_engine.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/device_context.h"

namespace dvr {
namespace {

// x and y are positions 0..7 within one 8 x 8 cell. HS_CROSS, for example, sets column 7 and row
// 7, 15 of the 64 pixels. An unknown hatch sets none, leaving a plain background tile.
bool HatchBit(ULONG_PTR hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
  }
}

// The operations the suite uses run without the generic truth-table loop.
inline std::uint32_t ApplyRop(unsigned index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (index) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x33: return ~s;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    case 0xC0: return p & s;
    default: return Rop3(index, p, s, d);
  }
}

// Results keep only colour bits where the operation would invent alpha.
inline std::uint32_t Colour(std::uint32_t v) { return v & 0x00FFFFFF; }

// Picks the source coordinate under the centre of each destination pixel, in integers: (2v + 1) *
// sw / (2 * dw). Stretching 2 pixels to 4 gives 0, 0, 1, 1, and mirrored 1, 1, 0, 0. Coordinates
// outside 0..limit-1 become -1, which callers skip so the destination pixel stays as it was. dw
// must be positive.
std::vector<int> AxisMap(int d, int dw, int s, int sw, bool mirror, int limit) {
  std::vector<int> map(static_cast<size_t>(dw));
  for (int u = 0; u < dw; ++u) {
    const int v = mirror ? dw - 1 - u : u;
    const int at = s + static_cast<int>((2ll * v + 1) * sw / (2ll * dw));
    map[static_cast<size_t>(u)] = at >= 0 && at < limit ? at : -1;
  }
  (void)d;
  return map;
}

// Takes a half-open box, cuts it to the source and averages each colour channel, adding n / 2 to
// round to nearest: 255 and 0 give (255 + 1) / 2 = 128. A box wholly outside yields 0, and the top
// byte of the result is 0.
std::uint32_t BoxAverage(const SourcePixels& src, int x0, int x1, int y0, int y1) {
  unsigned r = 0, g = 0, b = 0, n = 0;
  for (int y = std::max(0, y0); y < std::min(src.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(src.width, x1); ++x) {
      const std::uint32_t p = src.Row(y)[x];
      r += (p >> 16) & 0xFF;
      g += (p >> 8) & 0xFF;
      b += p & 0xFF;
      ++n;
    }
  if (!n) return 0;
  return ((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n);
}

// A 1:1 SRCCOPY: whole rows of the source rectangle, as far as the source
// reaches, copied as they stand.
void CopyPixels(const PixelView& dst, const Region& clip, int dx, int dy, int w, int h, const SourcePixels& src,
                int sx, int sy) {
  // Source column 0 lands at dx - sx, so this intersects the destination rectangle with the whole
  // source moved into place. With dx 1, sx -1, w 6 and a source 6 wide, columns 2..6 are copied
  // and column 1 is left alone.
  const RECT area{std::max(dx, dx - sx), std::max(dy, dy - sy), std::min(dx + w, dx - sx + src.width),
                  std::min(dy + h, dy - sy + src.height)};
  if (area.left >= area.right || area.top >= area.bottom) return;
  ForEachClippedRect(clip, area, [&](const RECT& r) {
    const size_t bytes = static_cast<size_t>(r.right - r.left) * sizeof(std::uint32_t);
    // memcpy needs separate memory, which StretchPixels provides by copying a source that shares
    // the destination's pixels.
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(dst.Row(y) + r.left, src.Row(sy + y - dy) + (sx + r.left - dx), bytes);
  });
}

// Each destination pixel of `d` inside the clip whose nearest source pixel
// of `s` lies inside the source: pixel(source pixel, destination pixel).
template <class Pixel>
void ForEachStretchedPixel(const PixelView& dst, const Region& clip, const RECT& d, const SourcePixels& src,
                           const RECT& s, Pixel pixel) {
  const int dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
  // Empty or reversed rectangles draw nothing here; unlike StretchPixels, this path does not
  // mirror. It also keeps zero out of AxisMap's divisor.
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const auto cols = AxisMap(d.left, dw, s.left, sw, false, src.width);
  const auto rows = AxisMap(d.top, dh, s.top, sh, false, src.height);
  ForEachClippedRect(clip, d, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      const int sy = rows[static_cast<size_t>(y - d.top)];
      if (sy < 0) continue;
      const std::uint32_t* srow = src.Row(sy);
      std::uint32_t* drow = dst.Row(y);
      for (int x = r.left; x < r.right; ++x) {
        const int sx = cols[static_cast<size_t>(x - d.left)];
        if (sx >= 0) pixel(srow[sx], drow[x]);
      }
    }
  });
}

}  // namespace

PatternSource PatternOf(const DeviceContext& dc) {
  PatternSource p;
  auto brush = dc.Brush();
  // The brush origin is added to the DC's origin without any logical mapping, giving the surface
  // coordinates that At expects.
  p.originX = dc.Origin().x + dc.state.brushOrg.x;
  p.originY = dc.Origin().y + dc.state.brushOrg.y;
  // With none set, operations that need a pattern return early, while others such as inverting the
  // destination still run.
  if (!brush || brush->logBrush.lbStyle == BS_NULL) {
    p.none = true;
    return p;
  }
  p.color = ToPixel(brush->logBrush.lbColor);
  if (brush->logBrush.lbStyle == BS_HATCHED) {
    p.solid = false;
    p.tileWidth = p.tileHeight = 8;
    const std::uint32_t back = ToPixel(dc.state.bkColor);
    // Pushed row by row, the order in which At indexes the tile.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) p.tile.push_back(HatchBit(brush->logBrush.lbHatch, x, y) ? p.color : back);
  } else if (brush->logBrush.lbStyle == BS_PATTERN && brush->patternWidth > 0) {
    p.solid = false;
    p.tile = brush->pattern;
    p.tileWidth = brush->patternWidth;
    p.tileHeight = brush->patternHeight;
  }
  return p;
}

void PatternFill(const PixelView& dst, const Region& clip, const RECT& rect, unsigned index,
                 const PatternSource& pattern) {
  // A null brush still lets pattern-free operations such as BLACKNESS through.
  if (pattern.none && RopUsesPattern(index)) return;
  ForEachClippedRect(clip, rect, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = dst.Row(y);
      if (index == 0xF0 && pattern.solid) {
        std::fill(row + r.left, row + r.right, pattern.color);
        continue;
      }
      // There is no source, so the operation sees 0 in its place.
      for (int x = r.left; x < r.right; ++x) row[x] = Colour(ApplyRop(index, pattern.At(x, y), 0, row[x]));
    }
  });
}

void StretchPixels(const PixelView& dst, const Region& clip, int dx, int dy, int dw, int dh, const SourcePixels& given,
                   int sx, int sy, int sw, int sh, unsigned index, const PatternSource& pattern, bool halftone) {
  if (!dw || !dh || !sw || !sh) return;
  if (pattern.none && RopUsesPattern(index)) return;
  bool mirrorX = false, mirrorY = false;
  // A negative extent runs leftwards from dx: dx 4 with dw -4 becomes dx 0 with dw 4, mirrored.
  // Toggling the flag makes negative source and destination widths cancel out.
  if (dw < 0) dx += dw, dw = -dw, mirrorX = !mirrorX;
  if (dh < 0) dy += dh, dh = -dh, mirrorY = !mirrorY;
  if (sw < 0) sx += sw, sw = -sw, mirrorX = !mirrorX;
  if (sh < 0) sy += sh, sh = -sh, mirrorY = !mirrorY;

  // Blits within one surface read a copy so that overlapping areas move whole.
  SourcePixels src = given;
  std::vector<std::uint32_t> copy;
  // The whole surface is copied, stride included, so the source coordinates and Row work unchanged
  // on the copy.
  if (src.pixels == dst.pixels) {
    copy.assign(src.Row(0), src.Row(0) + static_cast<std::ptrdiff_t>(src.stride) * src.height);
    src.pixels = copy.data();
  }
  if (index == 0xCC && dw == sw && dh == sh && !mirrorX && !mirrorY) {
    CopyPixels(dst, clip, dx, dy, dw, dh, src, sx, sy);
    return;
  }
  const auto cols = AxisMap(dx, dw, sx, sw, mirrorX, src.width);
  const auto rows = AxisMap(dy, dh, sy, sh, mirrorY, src.height);
  // Shrinking along one axis is enough to average; the other may grow.
  const bool average = halftone && (sw > dw || sh > dh);
  ForEachClippedRect(clip, RECT{dx, dy, dx + dw, dy + dh}, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) {
      const int syy = rows[static_cast<size_t>(y - dy)];
      if (syy < 0) continue;
      const std::uint32_t* srow = src.Row(syy);
      std::uint32_t* drow = dst.Row(y);
      for (int x = r.left; x < r.right; ++x) {
        const int sxx = cols[static_cast<size_t>(x - dx)];
        if (sxx < 0) continue;
        std::uint32_t s = srow[sxx];
        if (average) {
          const int u = x - dx, v = y - dy;
          const int x0 = sx + static_cast<int>(1ll * (mirrorX ? dw - 1 - u : u) * sw / dw);
          const int y0 = sy + static_cast<int>(1ll * (mirrorY ? dh - 1 - v : v) * sh / dh);
          // Along an enlarged axis sw / dw is 0, so the box is held to at least one pixel. For 2
          // pixels shrunk to 1 it spans 0..2 and takes in both.
          s = BoxAverage(src, x0, std::max(x0 + 1, x0 + sw / dw), y0, std::max(y0 + 1, y0 + sh / dh));
        }
        // SRCCOPY stores the source word as it is, top byte included; other operations clear that
        // byte.
        if (index == 0xCC) {
          drow[x] = s;
        } else {
          drow[x] = Colour(ApplyRop(index, pattern.At(x, y), s, drow[x]));
        }
      }
    }
  });
}

void StretchTransparent(const PixelView& dst, const Region& clip, const RECT& d, const SourcePixels& src,
                        const RECT& s, std::uint32_t key) {
  ForEachStretchedPixel(dst, clip, d, src, s, [&](std::uint32_t p, std::uint32_t& dp) {
    // The top byte is ignored in the comparison but copied with the pixel.
    if ((p & 0xFFFFFF) != (key & 0xFFFFFF)) dp = p;
  });
}

void StretchAlpha(const PixelView& dst, const Region& clip, const RECT& d, const SourcePixels& src, const RECT& s,
                  int constant, bool perPixel) {
  // Divides by 255 rounding to nearest, so 255 * 255 gives exactly 255 and full opacity loses
  // nothing.
  auto div255 = [](unsigned v) { return (v + 127) / 255; };
  ForEachStretchedPixel(dst, clip, d, src, s, [&](std::uint32_t sp, std::uint32_t& dp) {
    // Source channels (premultiplied when perPixel) scaled by the constant.
    const unsigned sa = perPixel ? div255((sp >> 24) * static_cast<unsigned>(constant)) : static_cast<unsigned>(constant);
    std::uint32_t out = 0;
    // The loop reaches shift 24, so the destination's alpha byte is blended by the same formula as
    // its colours.
    for (int shift = 0; shift <= 24; shift += 8) {
      const unsigned sc = div255(((sp >> shift) & 0xFF) * static_cast<unsigned>(constant));
      const unsigned dc = (dp >> shift) & 0xFF;
      // With properly premultiplied pixels the sum stays within 255; the clamp stops a channel
      // larger than its alpha from spilling into the next byte.
      const unsigned v = std::min(255u, sc + div255(dc * (255 - sa)));
      out |= v << shift;
    }
    dp = out;
  });
}

}  // namespace dvr
