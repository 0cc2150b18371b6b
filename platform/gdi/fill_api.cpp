/*
 * Fills, frames and inverts rectangles and reads or writes single pixels on a DC's surface. The
 * rectangle calls meet in WithBrush, which takes a pattern from a brush and hands it to
 * PatternFill with a raster operation. The pixel calls index the surface row directly. In both
 * cases a caller's coordinates go through ToDevice and are then shifted by the DC's origin before
 * they touch the surface or the clip.
 */
#include "platform/base/errors.h"
#include "platform/gdi/blit_engine.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/system_metrics.h"

using namespace dvr;

namespace {

std::shared_ptr<DeviceContext> FillDc(HDC dc) { return LookupGdi<DeviceContext>(dc); }

RECT SurfaceRect(const DeviceContext& dc, const RECT& r) {
  RECT d = dc.ToDevice(r);
  d.left += dc.Origin().x;
  d.right += dc.Origin().x;
  d.top += dc.Origin().y;
  d.bottom += dc.Origin().y;
  return d;
}

// Window classes pass a system colour index + 1 where a brush is expected.
HBRUSH ResolveBrush(HBRUSH brush) {
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  // A value of 16 stands for colour index 15; anything outside 1 to 31 is taken as a real handle.
  if (value >= 1 && value <= 31) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

// Runs a pattern operation with `brush` standing in for the DC's brush.
BOOL WithBrush(HDC dcHandle, const RECT* rect, HBRUSH brush, unsigned rop, bool frame) {
  auto dc = FillDc(dcHandle);
  if (!dc || !rect) return FALSE;
  brush = ResolveBrush(brush);
  if (brush && !LookupGdi<BrushObject>(brush)) return FALSE;
  // The brush is swapped in just while PatternOf reads the DC state, so the caller's selected
  // brush is back before painting starts.
  const HBRUSH saved = dc->state.brush;
  if (brush) dc->state.brush = brush;
  const PatternSource pattern = PatternOf(*dc);
  dc->state.brush = saved;
  const RECT r = SurfaceRect(*dc, *rect);
  DeviceContext::Paint paint(*dc, true);
  if (!frame) {
    PatternFill(paint.View(), paint.Clip(), r, rop, pattern);
  } else if (r.right > r.left && r.bottom > r.top) {
    // The corners lie in two strips, so an operation that depends on the pixels already there
    // would act on them twice.
    for (const RECT& side : {RECT{r.left, r.top, r.right, r.top + 1}, RECT{r.left, r.bottom - 1, r.right, r.bottom},
                             RECT{r.left, r.top, r.left + 1, r.bottom}, RECT{r.right - 1, r.top, r.right, r.bottom}})
      PatternFill(paint.View(), paint.Clip(), side, rop, pattern);
  }
  return TRUE;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  // Null is refused here because WithBrush would take it as the DC's own brush, which is what
  // InvertRect relies on.
  if (!ResolveBrush(brush)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return WithBrush(dc, rect, brush, 0xF0, false);
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!ResolveBrush(brush)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return WithBrush(dc, rect, brush, 0xF0, true);
}

BOOL InvertRect(HDC dc, const RECT* rect) { return WithBrush(dc, rect, nullptr, 0x55, false); }

COLORREF SetPixel(HDC dcHandle, int x, int y, COLORREF color) {
  auto dc = FillDc(dcHandle);
  if (!dc) return CLR_INVALID;
  const POINT p = dc->ToDevice(x, y);
  const int sx = p.x + dc->Origin().x, sy = p.y + dc->Origin().y;
  DeviceContext::Paint paint(*dc, true);
  // The row is indexed without a bounds check of its own, so this test has to come first.
  if (!paint.Clip().Contains(sx, sy)) return CLR_INVALID;
  paint.View().Row(sy)[sx] = ToPixel(color);
  return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dcHandle, int x, int y) {
  auto dc = FillDc(dcHandle);
  if (!dc) return CLR_INVALID;
  const POINT p = dc->ToDevice(x, y);
  const int sx = p.x + dc->Origin().x, sy = p.y + dc->Origin().y;
  DeviceContext::Paint paint(*dc, false);
  if (!paint.Clip().Contains(sx, sy)) return CLR_INVALID;
  return FromPixel(paint.View().Row(sy)[sx]);
}
