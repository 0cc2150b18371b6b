/*
 * Draws thin pen lines directly into the pixels of a DC's paint target, and sets up cairo with the
 * DC's pen or brush for the shapes cairo draws. A painter reads pen, background and raster mode
 * once, on construction, so later changes to the DC do not reach it. Line hands solid horizontal
 * and vertical runs to Span and walks the others pixel by pixel through Plot. The dash position is
 * kept between calls, so the segments of one figure have to share a painter.
 */
#include "platform/gdi/pen_painter.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/blit_engine.h"

namespace dvr {
namespace {

// On/off runs of the cosmetic pen styles, in pixels.
struct Dashes {
  // Runs alternate on and off, starting with on; a count of 0 means a solid line.
  int count;
  int runs[6];
};
const Dashes& DashesOf(int style) {
  static const Dashes kSolid{0, {}}, kDash{2, {18, 6}}, kDot{2, {3, 3}}, kDashDot{4, {9, 6, 3, 6}},
      kDashDotDot{6, {9, 3, 3, 3, 3, 3}};
  switch (style) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return kSolid;
  }
}

// Reduces the step to one period, then walks the runs; an even index is ink. For PS_DASHDOT the
// period is 24, so step 40 becomes 16, passes the runs of 9 and 6 with 1 left, and lands in run 2:
// on.
bool DashOn(int style, int step) {
  const Dashes& d = DashesOf(style);
  if (!d.count) return true;
  int period = 0;
  for (int i = 0; i < d.count; ++i) period += d.runs[i];
  int at = step % period;
  for (int i = 0; i < d.count; ++i) {
    if (at < d.runs[i]) return i % 2 == 0;
    at -= d.runs[i];
  }
  return true;
}

void SetColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace

PenPainter::PenPainter(DeviceContext& dc, DeviceContext::Paint& paint) : paint_(paint) {
  auto pen = dc.Pen();
  // Without a pen the style is PS_NULL, so Line draws nothing.
  style_ = pen ? pen->Style() : PS_NULL;
  width_ = pen ? pen->Width() : 1;
  if (width_ > 1 && style_ != PS_NULL && style_ != PS_INSIDEFRAME) style_ = PS_SOLID;  // wide pens are solid
  color_ = pen ? ToPixel(pen->logPen.lopnColor) : 0;
  back_ = ToPixel(dc.state.bkColor);
  opaque_ = dc.state.bkMode == OPAQUE;
  rop2_ = dc.state.rop2;
}

void PenPainter::Plot(int x, int y) {
  const POINT o = paint_.Origin();
  x += o.x;
  y += o.y;
  // The step advances before the gap and clip tests, so hidden pixels still use up the pattern and
  // the dashes do not shift with the clip.
  const bool on = DashOn(style_, step_++);
  if (!on && !opaque_) return;
  if (!paint_.Clip().Contains(x, y)) return;
  std::uint32_t& d = paint_.View().Row(y)[x];
  // Gaps in opaque mode go through the same raster operation, with the background colour. The mask
  // clears the unused top byte, which inverting modes such as R2_NOT would set.
  d = Rop2(rop2_, on ? color_ : back_, d) & 0x00FFFFFF;
}

void PenPainter::Span(POINT a, POINT b) {
  const int length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  step_ += length;  // a solid pen has no dashes to keep in step; for the next segment's sake all the same
  // The pixels Line plots: from the start point towards the end point, which is left out.
  RECT r;
  // Going left or up, the rectangle shifts by one to keep the start and omit the end: from x = 10
  // to 5 it spans 6 up to but not including 11. Equal points give an empty rectangle.
  if (a.y == b.y)
    r = a.x < b.x ? RECT{a.x, a.y, b.x, a.y + 1} : RECT{b.x + 1, a.y, a.x + 1, a.y + 1};
  else
    r = a.y < b.y ? RECT{a.x, a.y, a.x + 1, b.y} : RECT{a.x, b.y + 1, a.x + 1, a.y + 1};
  const POINT o = paint_.Origin();
  r = RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
  ForEachClippedRect(paint_.Clip(), r, [&](const RECT& part) {
    for (int y = part.top; y < part.bottom; ++y) {
      std::uint32_t* row = paint_.View().Row(y);
      // Copying ignores the destination, so the row can be filled without reading it.
      if (rop2_ == R2_COPYPEN) {
        std::fill(row + part.left, row + part.right, color_ & 0x00FFFFFF);
        continue;
      }
      for (int x = part.left; x < part.right; ++x) row[x] = Rop2(rop2_, color_, row[x]) & 0x00FFFFFF;
    }
  });
}

void PenPainter::Line(POINT a, POINT b) {
  if (style_ == PS_NULL) return;
  if (DashesOf(style_).count == 0 && (a.x == b.x || a.y == b.y)) return Span(a, b);
  // dy is kept negative, so err balances both axes in one number. From (0,0) to (3,1) err starts
  // at 2 and the loop plots (0,0), (1,0) and (2,1).
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    Plot(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Returns false before touching cr. The pen width is scaled by the DC's horizontal scale.
bool SetCairoPen(cairo_t* cr, const DeviceContext& dc) {
  auto pen = dc.Pen();
  if (!pen || pen->Style() == PS_NULL) return false;
  SetColor(cr, pen->logPen.lopnColor);
  cairo_set_line_width(cr, pen->Width() * dc.ScaleX());
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  return true;
}

bool SetCairoBrush(cairo_t* cr, const DeviceContext& dc) {
  const PatternSource p = PatternOf(dc);
  if (p.none) return false;
  if (p.solid) {
    SetColor(cr, FromPixel(p.color));
    return true;
  }
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.tileWidth, p.tileHeight);
  // Cairo requires a flush before its pixels are written directly and a dirty mark afterwards.
  cairo_surface_flush(tile);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(tile));
  // Cairo gives the stride in bytes; the loop indexes 32-bit words.
  const int stride = cairo_image_surface_get_stride(tile) / 4;
  for (int y = 0; y < p.tileHeight; ++y)
    for (int x = 0; x < p.tileWidth; ++x) data[y * stride + x] = p.tile[static_cast<size_t>(y) * p.tileWidth + x];
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  // The cairo context is translated to the DC origin; the tile starts at
  // the brush origin in device coordinates.
  cairo_matrix_t m;
  // A pattern matrix maps user space to the tile, hence the minus signs: with a brush origin of x
  // = 3, user x = 3 reads tile column 0.
  cairo_matrix_init_translate(&m, -dc.state.brushOrg.x, -dc.state.brushOrg.y);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_set_source(cr, pattern);
  // The context keeps its own reference to the pattern, and the pattern one to the tile, so both
  // local references can go.
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(tile);
  return true;
}

}  // namespace dvr
