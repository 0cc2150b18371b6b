/*
 * Implements the GDI line and shape calls on a device context. A call looks up its handle, maps
 * logical coordinates to device ones and paints through a DeviceContext::Paint. Straight outlines
 * go to StrokeFigure, which picks pixel stepping or cairo by pen; curved shapes share CurvedShape
 * and supply just the path. Rectangle fills, focus frames and gradients address surface pixels, so
 * they add the context's origin themselves. MoveToEx and LineTo share the current position kept in
 * the context's state, in logical units.
 */
#include <cmath>
#include <vector>

#include "platform/base/errors.h"
#include "platform/gdi/blit_engine.h"
#include "platform/base/rect_functions.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/pen_painter.h"

using namespace dvr;

namespace {

std::shared_ptr<DeviceContext> Dc(HDC dc) { return LookupGdi<DeviceContext>(dc); }

// Strokes a figure of device points: pixel by pixel for thin pens, through
// cairo (path through pixel centres) for wide ones.
void StrokeFigure(DeviceContext& dc, DeviceContext::Paint& paint, const std::vector<POINT>& pts, bool closed) {
  // Also keeps front() and back() below from being called on an empty vector.
  if (pts.size() < 2) return;
  PenPainter pen(dc, paint);
  if (!pen.Visible()) return;
  if (pen.Thin()) {
    // Line leaves out its end point, so a joint is painted once, by the segment that starts there.
    // Painting it twice would cancel it under an XOR mix mode.
    for (size_t i = 0; i + 1 < pts.size(); ++i) pen.Line(pts[i], pts[i + 1]);
    // The closing segment also paints the last point, which an open figure leaves bare.
    if (closed) pen.Line(pts.back(), pts.front());
    return;
  }
  cairo_t* cr = paint.Cairo();
  if (!SetCairoPen(cr, dc)) return;
  cairo_new_path(cr);
  cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
  if (closed) cairo_close_path(cr);
  cairo_stroke(cr);
}

std::vector<POINT> ToDevice(const DeviceContext& dc, const POINT* pts, int count) {
  std::vector<POINT> out;
  for (int i = 0; i < count; ++i) out.push_back(dc.ToDevice(pts[i].x, pts[i].y));
  return out;
}

// Fills then outlines a curved figure whose path `build` adds, in device
// coordinates through pixel centres.
template <typename Build>
BOOL CurvedShape(HDC dcHandle, int l, int t, int r, int b, Build&& build) {
  auto dc = Dc(dcHandle);
  if (!dc) return FALSE;
  RECT d = dc->ToDevice(RECT{l, t, r, b});
  // A box one pixel wide would put x0 and x1 on the same centre (left 3, right 4 gives 3.5 for
  // both), and a zero radius cannot be used as a cairo scale. Such boxes succeed without drawing.
  if (d.right - d.left < 2 || d.bottom - d.top < 2) return TRUE;
  DeviceContext::Paint paint(*dc, true);
  cairo_t* cr = paint.Cairo();
  // The outline runs through the centres of the border pixels.
  const double x0 = d.left + 0.5, y0 = d.top + 0.5, x1 = d.right - 0.5, y1 = d.bottom - 0.5;
  cairo_new_path(cr);
  build(cr, x0, y0, x1, y1, *dc);
  // Preserve keeps the path for the outline; a plain cairo_fill would consume it. Filling first
  // leaves the outline on top.
  if (SetCairoBrush(cr, *dc)) cairo_fill_preserve(cr);
  if (SetCairoPen(cr, *dc)) cairo_stroke(cr);
  // Drops the path that remains when there was a fill but no stroke.
  cairo_new_path(cr);
  return TRUE;
}

// Adds a unit circle under a scaled matrix. The matrix is restored before anyone strokes,
// otherwise the pen width would be stretched with the radii; the path keeps its shape because
// cairo transforms points as they are added.
void EllipsePath(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_save(cr);
  cairo_translate(cr, (x0 + x1) / 2, (y0 + y1) / 2);
  cairo_scale(cr, (x1 - x0) / 2, (y1 - y0) / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

}  // namespace

BOOL MoveToEx(HDC dcHandle, int x, int y, LPPOINT old) {
  auto dc = Dc(dcHandle);
  if (!dc) return FALSE;
  if (old) *old = dc->state.position;
  // Stored unmapped: LineTo converts it when it draws, with the mapping in force at that time.
  dc->state.position = {x, y};
  return TRUE;
}

BOOL LineTo(HDC dcHandle, int x, int y) {
  auto dc = Dc(dcHandle);
  if (!dc) return FALSE;
  const POINT from = dc->state.position;
  {
    DeviceContext::Paint paint(*dc, true);
    StrokeFigure(*dc, paint, {dc->ToDevice(from.x, from.y), dc->ToDevice(x, y)}, false);
  }
  // Moves even when the pen is invisible, so a chain of LineTo calls continues from the right
  // point.
  dc->state.position = {x, y};
  return TRUE;
}

BOOL Polyline(HDC dcHandle, const POINT* pts, int count) {
  auto dc = Dc(dcHandle);
  // With a live context, counts of 0 and 1 succeed without drawing, while a negative count fails.
  if (!dc || !pts || count < 2) return dc && count >= 0 ? TRUE : FALSE;
  DeviceContext::Paint paint(*dc, true);
  StrokeFigure(*dc, paint, ToDevice(*dc, pts, count), false);
  return TRUE;
}

// Puts the figures into one path so that the fill mode decides how they overlap: in even-odd mode
// a square inside another becomes a hole. The outlines follow one figure at a time, over the
// finished fill.
BOOL PolyPolygon(HDC dcHandle, const POINT* pts, const INT* counts, int polygons) {
  auto dc = Dc(dcHandle);
  if (!dc) return FALSE;
  if (!pts || !counts || polygons < 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DeviceContext::Paint paint(*dc, true);
  cairo_t* cr = paint.Cairo();
  cairo_new_path(cr);
  std::vector<std::vector<POINT>> figures;
  const POINT* at = pts;
  for (int i = 0; i < polygons; ++i) {
    figures.push_back(ToDevice(*dc, at, counts[i]));
    // Points of successive figures are packed back to back: with counts 4 and 3 the second figure
    // starts at pts[4].
    at += counts[i];
    const auto& f = figures.back();
    if (f.empty()) continue;
    // The fill path uses whole coordinates, not pixel centres. A square from 0 to 3 fills pixels 0
    // to 2, and the outline then covers row and column 3.
    cairo_move_to(cr, f[0].x, f[0].y);
    for (const POINT& p : f) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
  }
  cairo_set_fill_rule(cr, dc->state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  if (SetCairoBrush(cr, *dc)) cairo_fill(cr);
  cairo_new_path(cr);
  // Cairo may hold drawing back; the flush puts the fill into the surface before thin outlines are
  // written pixel by pixel.
  cairo_surface_flush(cairo_get_target(cr));
  for (const auto& f : figures) StrokeFigure(*dc, paint, f, true);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* pts, int count) {
  // Two points are accepted: the fill is empty and the outline runs there and back.
  if (count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const INT counts[1] = {count};
  return PolyPolygon(dc, pts, counts, 1);
}

BOOL Rectangle(HDC dcHandle, int l, int t, int r, int b) {
  auto dc = Dc(dcHandle);
  if (!dc) return FALSE;
  RECT d = dc->ToDevice(RECT{l, t, r, b});
  const POINT o = dc->Origin();
  DeviceContext::Paint paint(*dc, true);
  PenPainter pen(*dc, paint);
  // Without a pen the fill stops one pixel short on the right and bottom,
  // as on Windows; with one it fills inside the frame.
  RECT inside = pen.Visible() ? RECT{d.left + 1, d.top + 1, d.right - 1, d.bottom - 1}
                              : RECT{d.left, d.top, d.right - 1, d.bottom - 1};
  // The fill takes surface pixels, hence the origin; the outline below stays in device
  // coordinates. For 0,0,4,4 with a pen the fill covers pixels 1 and 2 and the frame lies on 0 and
  // 3.
  OffsetRect(&inside, o.x, o.y);
  PatternFill(paint.View(), paint.Clip(), inside, 0xF0, PatternOf(*dc));
  // In a thinner box opposite corners coincide and the edges would retrace the same pixels.
  if (d.right - d.left >= 2 && d.bottom - d.top >= 2)
    StrokeFigure(*dc, paint,
                 {{d.left, d.top}, {d.right - 1, d.top}, {d.right - 1, d.bottom - 1}, {d.left, d.bottom - 1}}, true);
  return TRUE;
}

BOOL Ellipse(HDC dc, int l, int t, int r, int b) {
  return CurvedShape(dc, l, t, r, b, [](cairo_t* cr, double x0, double y0, double x1, double y1, DeviceContext&) {
    EllipsePath(cr, x0, y0, x1, y1);
  });
}

BOOL RoundRect(HDC dc, int l, int t, int r, int b, int w, int h) {
  return CurvedShape(dc, l, t, r, b, [w, h](cairo_t* cr, double x0, double y0, double x1, double y1, DeviceContext& d) {
    // w is the full width of the corner ellipse, so half of it is the radius, capped at half the
    // box so that opposite corners cannot overlap. At scale 1 a box 10 pixels wide has x1 - x0 =
    // 9, and w = 20 gives 4.5 instead of 10.
    const double rx = std::min(std::abs(w * d.ScaleX()) / 2, (x1 - x0) / 2);
    const double ry = std::min(std::abs(h * d.ScaleY()) / 2, (y1 - y0) / 2);
    if (rx <= 0 || ry <= 0) {
      cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
      return;
    }
    // Adds a quarter turn, clockwise on screen because y points down. cairo_arc first draws a line
    // from the current point, which is what produces the straight edges between corners.
    auto corner = [&](double cx, double cy, double from) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx, ry);
      cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
      cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    // The order matters: top right, bottom right, bottom left, top left. Closing the path adds the
    // top edge.
    corner(x1 - rx, y0 + ry, -M_PI / 2);
    corner(x1 - rx, y1 - ry, 0);
    corner(x0 + rx, y1 - ry, M_PI / 2);
    corner(x0 + rx, y0 + ry, M_PI);
    cairo_close_path(cr);
  });
}

BOOL Pie(HDC dcHandle, int l, int t, int r, int b, int xr1, int yr1, int xr2, int yr2) {
  auto dc = Dc(dcHandle);
  if (!dc) return FALSE;
  // Mapped here because the path callback receives the box already in device coordinates.
  const POINT p1 = dc->ToDevice(xr1, yr1), p2 = dc->ToDevice(xr2, yr2);
  return CurvedShape(dcHandle, l, t, r, b, [p1, p2](cairo_t* cr, double x0, double y0, double x1, double y1, DeviceContext&) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
    // Angles on the unit circle the ellipse is scaled from; the arc runs
    // counter-clockwise on screen (decreasing angle with y down).
    const double a1 = std::atan2((p1.y + 0.5 - cy) / ry, (p1.x + 0.5 - cx) / rx);
    double a2 = std::atan2((p2.y + 0.5 - cy) / ry, (p2.x + 0.5 - cx) / rx);
    // Forces a decreasing sweep. From straight up (-pi/2) to the right (0), a2 becomes -2 pi and
    // the arc covers three quarters; equal angles give the whole ellipse.
    if (a2 >= a1) a2 -= 2 * M_PI;
    // Starting at the centre makes the arc add the first radius; closing the path adds the second.
    cairo_move_to(cr, cx, cy);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc_negative(cr, 0, 0, 1, a1, a2);
    cairo_restore(cr);
    cairo_close_path(cr);
  });
}

BOOL DrawFocusRect(HDC dcHandle, const RECT* rect) {
  auto dc = Dc(dcHandle);
  if (!dc || !rect) return FALSE;
  RECT d = dc->ToDevice(*rect);
  OffsetRect(&d, dc->Origin().x, dc->Origin().y);
  if (d.right <= d.left || d.bottom <= d.top) return TRUE;
  DeviceContext::Paint paint(*dc, true);
  // Flips every other pixel, counted from the rectangle's own corner, so a second call with the
  // same rectangle hits the same pixels and restores them. The mask leaves the top byte alone.
  auto flip = [&](int x, int y) {
    if (((x - d.left) + (y - d.top)) % 2 == 0 && paint.Clip().Contains(x, y)) paint.View().Row(y)[x] ^= 0x00FFFFFF;
  };
  for (int x = d.left; x < d.right; ++x) {
    flip(x, d.top);
    // In a rectangle one pixel high the bottom row is the top row, and a second flip would undo
    // the first.
    if (d.bottom - 1 > d.top) flip(x, d.bottom - 1);
  }
  // Skips the corner rows, which the loop above has already flipped.
  for (int y = d.top + 1; y < d.bottom - 1; ++y) {
    flip(d.left, y);
    if (d.right - 1 > d.left) flip(d.right - 1, y);
  }
  return TRUE;
}

BOOL GradientFill(HDC dcHandle, TRIVERTEX* v, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
  auto dc = Dc(dcHandle);
  if (!dc) return FALSE;
  if (!v || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  DeviceContext::Paint paint(*dc, true);
  const POINT o = dc->Origin();
  for (ULONG i = 0; i < meshCount; ++i) {
    // Rectangles before the one with a bad index stay painted.
    if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
    // Copies, because the swap below must not reorder the caller's vertices.
    TRIVERTEX a = v[rects[i].UpperLeft], b = v[rects[i].LowerRight];
    const POINT pa = dc->ToDevice(a.x, a.y), pb = dc->ToDevice(b.x, b.y);
    RECT r{std::min(pa.x, pb.x) + o.x, std::min(pa.y, pb.y) + o.y, std::max(pa.x, pb.x) + o.x, std::max(pa.y, pb.y) + o.y};
    const bool horizontal = mode == GRADIENT_FILL_RECT_H;
    // The colour runs from the vertex at the low edge to the one at the high edge.
    if ((horizontal ? pa.x > pb.x : pa.y > pb.y)) std::swap(a, b);
    const int from = horizontal ? r.left : r.top, span = std::max<LONG>(1, horizontal ? r.right - r.left : r.bottom - r.top);
    auto mix = [&](int at) {
      // Blends the high bytes of the 16-bit channels. From 0 to 0xFF00 over a span of 5, offset 2
      // gives 255 * 2 / 5 = 102; the last offset is span - 1, so the end colour itself is not
      // reached.
      auto ch = [&](COLOR16 c0, COLOR16 c1) {
        return static_cast<unsigned>(((c0 >> 8) * (span - at) + (c1 >> 8) * at) / span) & 0xFF;
      };
      return ch(a.Red, b.Red) << 16 | ch(a.Green, b.Green) << 8 | ch(a.Blue, b.Blue);
    };
    ForEachClippedRect(paint.Clip(), r, [&](const RECT& c) {
      for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) paint.View().Row(y)[x] = mix((horizontal ? x : y) - from);
    });
  }
  return TRUE;
}
