/*
 * Implements the blits as thin fronts for the pixel engine. Each call looks up its device
 * contexts, turns logical rectangles into surface pixels, opens a Paint on each context and passes
 * the views, the clip and the rectangles on. BitBlt is a StretchBlt with equal sizes, and
 * StretchBlt passes operations that read no source to PatBlt. The two DIB calls have no source
 * context: they decode the caller's bits into temporary 32-bit rows, except for one direct path in
 * StretchDIBits.
 */
#include <algorithm>
#include <vector>

#include "platform/base/errors.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blit_engine.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_view.h"
#include "platform/gdi/stretch_dib.h"

using namespace dvr;

namespace {

// The returned shared_ptr holds the context for as long as the calling blit keeps it.
std::shared_ptr<DeviceContext> BlitDc(HDC dc) { return LookupGdi<DeviceContext>(dc); }

// A logical rectangle given by corner and size, in surface pixels; the
// width and height keep their signs (mirroring).
struct Area {
  int x, y, w, h;
};
// Both corners are mapped and then subtracted, so the size follows the mapping's scale and
// direction: if ToDevice doubles coordinates, x = 5 and w = 10 give 10 and 20. The origin is added
// to the corner alone, since it cancels out of the size.
Area SurfaceArea(const DeviceContext& dc, int x, int y, int w, int h) {
  const POINT a = dc.ToDevice(x, y), b = dc.ToDevice(x + w, y + h);
  return {a.x + dc.Origin().x, a.y + dc.Origin().y, b.x - a.x, b.y - a.y};
}

// A mirrored area with x = 10 and w = -4 becomes left 6, right 10.
RECT Normal(const Area& a) {
  return {std::min(a.x, a.x + a.w), std::min(a.y, a.y + a.h), std::max(a.x, a.x + a.w), std::max(a.y, a.y + a.h)};
}

SourcePixels SourceOf(const PixelView& v) { return {v.pixels, v.stride, v.width, v.height}; }

// Decodes a DIB into 32-bit rows, top-down.
std::vector<std::uint32_t> Decode(const DibView& v) {
  std::vector<std::uint32_t> out(static_cast<size_t>(v.width) * v.height);
  for (int y = 0; y < v.height; ++y) v.ReadRow(y, 0, v.width, out.data() + static_cast<size_t>(y) * v.width);
  return out;
}

}  // namespace

BOOL PatBlt(HDC dcHandle, int x, int y, int w, int h, DWORD rop) {
  auto dc = BlitDc(dcHandle);
  if (!dc) return FALSE;
  const unsigned index = RopIndex(rop);
  // PatBlt has no source to offer. The refusal also means that StretchBlt's hand-over below can
  // never come back here with an operation that needs one.
  if (RopUsesSource(index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DeviceContext::Paint paint(*dc, true);
  PatternFill(paint.View(), paint.Clip(), Normal(SurfaceArea(*dc, x, y, w, h)), index, PatternOf(*dc));
  return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
  auto d = BlitDc(dest);
  if (!d) return FALSE;
  const unsigned index = RopIndex(rop);
  // Decided before `src` is looked up, so a null source handle is accepted for these operations.
  if (!RopUsesSource(index)) return PatBlt(dest, x, y, w, h, rop);
  auto s = BlitDc(src);
  if (!s) return FALSE;
  const Area da = SurfaceArea(*d, x, y, w, h), sa = SurfaceArea(*s, xs, ys, ws, hs);
  DeviceContext::Paint dp(*d, true);
  DeviceContext::Paint sp(*s, false);
  // The areas go in with their signs, so opposite signs in source and destination can mirror the
  // picture.
  StretchPixels(dp.View(), dp.Clip(), da.x, da.y, da.w, da.h, SourceOf(sp.View()), sa.x, sa.y, sa.w, sa.h, index,
                PatternOf(*d), d->state.stretchMode == HALFTONE);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
  return StretchBlt(dest, x, y, w, h, src, xs, ys, w, h, rop);
}

BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, UINT key) {
  auto d = BlitDc(dest), s = BlitDc(src);
  if (!d || !s) return FALSE;
  // Negative sizes are refused here rather than mirrored. Normal is still needed below, because
  // the mapping itself may reverse an axis.
  if (w < 0 || h < 0 || ws < 0 || hs < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DeviceContext::Paint dp(*d, true);
  DeviceContext::Paint sp(*s, false);
  StretchTransparent(dp.View(), dp.Clip(), Normal(SurfaceArea(*d, x, y, w, h)), SourceOf(sp.View()),
                     Normal(SurfaceArea(*s, xs, ys, ws, hs)), ToPixel(key));
  return TRUE;
}

BOOL AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, BLENDFUNCTION blend) {
  auto d = BlitDc(dest), s = BlitDc(src);
  if (!d || !s) return FALSE;
  // The same refusal of negative sizes as in TransparentBlt, plus any blend operation other than
  // AC_SRC_OVER.
  if (blend.BlendOp != AC_SRC_OVER || w < 0 || h < 0 || ws < 0 || hs < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DeviceContext::Paint dp(*d, true);
  DeviceContext::Paint sp(*s, false);
  StretchAlpha(dp.View(), dp.Clip(), Normal(SurfaceArea(*d, x, y, w, h)), SourceOf(sp.View()),
               Normal(SurfaceArea(*s, xs, ys, ws, hs)), blend.SourceConstantAlpha,
               (blend.AlphaFormat & AC_SRC_ALPHA) != 0);
  return TRUE;
}

// The source rectangle is first restated from the top of the picture: in a bottom-up DIB of 100
// rows, ys = 10 and hs = 20 give a top of 100 - 10 - 20 = 70. The result is the height asked for,
// not the number of rows left after clipping.
int StretchDIBits(HDC dcHandle, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  auto dc = BlitDc(dcHandle);
  if (!dc) return 0;
  DibView v;
  if (!bits || usage != DIB_RGB_COLORS || !MakeDibView(info, bits, &v)) return 0;
  // Source rows counted from the top of the picture.
  const int top = v.bottomUp ? v.height - ys - hs : ys;
  const Area da = SurfaceArea(*dc, x, y, w, h);
  const unsigned index = RopIndex(rop);
  DeviceContext::Paint paint(*dc, true);
  // The direct path is taken only for a source rectangle wholly within the picture and with no
  // mirroring; everything else goes through StretchPixels.
  const bool inside = xs >= 0 && top >= 0 && ws > 0 && hs > 0 && xs + ws <= v.width && top + hs <= v.height;
  if (v.bitCount == 24 && index == 0xCC && dc->state.stretchMode != HALFTONE && inside && da.w > 0 && da.h > 0) {
    StretchDib24(paint.View(), paint.Clip(), da.x, da.y, da.w, da.h, v, xs, top, ws, hs);
    return hs;
  }
  // The whole picture is decoded, not just the source rectangle, so xs and top remain valid as
  // they are.
  const auto pixels = Decode(v);
  const SourcePixels source{pixels.data(), v.width, v.width, v.height};
  StretchPixels(paint.View(), paint.Clip(), da.x, da.y, da.w, da.h, source, xs, top, ws, hs, index, PatternOf(*dc),
                dc->state.stretchMode == HALFTONE);
  return hs < 0 ? -hs : hs;
}

int SetDIBitsToDevice(HDC dcHandle, int x, int y, DWORD w, DWORD h, int xs, int ys, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  auto dc = BlitDc(dcHandle);
  if (!dc) return 0;
  DibView v;
  if (!bits || usage != DIB_RGB_COLORS || !MakeDibView(info, bits, &v)) return 0;
  // `bits` holds `lines` stored rows from scan `startScan`: a picture of
  // those rows alone, with the source rectangle moved to match.
  if (startScan >= static_cast<UINT>(v.height)) return 0;
  // The check above keeps the subtraction from wrapping.
  lines = std::min<UINT>(lines, static_cast<UINT>(v.height) - startScan);
  const int fullHeight = v.height;
  // Decode reads v.height rows, so the view must shrink to the rows that `bits` really holds
  // before it is called.
  v.height = static_cast<int>(lines);
  int top;
  if (v.bottomUp) {
    // With startScan 20, 30 lines, ys = 25 and h = 10, the rectangle starts 5 rows above the
    // bottom of the band, so top is 30 - 5 - 10 = 15. A top-down band would give 25 - 20 = 5.
    const int fromBottom = ys - static_cast<int>(startScan);
    top = v.height - fromBottom - static_cast<int>(h);
  } else {
    top = ys - static_cast<int>(startScan);
  }
  (void)fullHeight;
  // Only the corner is mapped. Width and height are taken as device pixels and used for source and
  // destination alike, so the picture is never scaled.
  const POINT a = dc->ToDevice(x, y);
  const int dx = a.x + dc->Origin().x, dy = a.y + dc->Origin().y;
  const auto pixels = Decode(v);
  DeviceContext::Paint paint(*dc, true);
  StretchPixels(paint.View(), paint.Clip(), dx, dy, static_cast<int>(w), static_cast<int>(h),
                SourcePixels{pixels.data(), v.width, v.width, v.height}, xs, top, static_cast<int>(w),
                static_cast<int>(h), 0xCC, PatternSource{}, false);
  // Counts the scans taken from the buffer, even if clipping hid some of them.
  return static_cast<int>(lines);
}
