// One-pixel pen strokes drawn pixel by pixel: Bresenham lines that paint
// the start point and not the end point, dash patterns that run on across
// the segments of one figure, the DC's ROP2 mode and clip.
#pragma once

#include "platform/gdi/device_context.h"

namespace dvr {

class PenPainter {
 public:
  // `paint` must outlive the painter. Device coordinates.
  PenPainter(DeviceContext& dc, DeviceContext::Paint& paint);
  bool Visible() const { return style_ != PS_NULL; }
  // True when the pen is drawn here (one pixel wide); false when the
  // caller must stroke it with cairo.
  bool Thin() const { return width_ <= 1; }
  void Line(POINT from, POINT to);
  void Plot(int x, int y);

 private:
  // A solid horizontal or vertical line, cut to the clip a band at a time.
  void Span(POINT from, POINT to);

  DeviceContext::Paint& paint_;
  int style_;
  int width_;
  std::uint32_t color_, back_;
  bool opaque_;
  int rop2_;
  int step_ = 0;  // position in the dash pattern
};

// Sets the cairo source to the pen colour and width for a wide or curved
// outline; false for a null pen.
bool SetCairoPen(cairo_t* cr, const DeviceContext& dc);
// Sets the cairo source to the DC's brush; false for a null brush.
bool SetCairoBrush(cairo_t* cr, const DeviceContext& dc);

}  // namespace dvr
