// The picture path of the viewer: a 24-bit DIB (a decoded camera frame,
// rows bottom-up) stretched by nearest neighbour onto 32-bit pixels with
// SRCCOPY. Column offsets are computed once per call; a destination row
// whose source row equals the previous one is copied instead of
// converted, and the inner loop is a plain gather the compiler vectorises.
// It samples exactly as StretchPixels does, so both paths agree pixel for
// pixel.
#pragma once

#include "platform/gdi/dib_view.h"
#include "platform/gdi/pixels.h"

namespace dvr {

// Destination (dx, dy, dw, dh) in surface pixels, source (sx, sy, sw, sh)
// from the top of the picture; all sizes positive and the source inside
// the picture (the caller checks).
void StretchDib24(const PixelView& dst, const Region& clip, int dx, int dy, int dw, int dh, const DibView& src, int sx,
                  int sy, int sw, int sh);

}  // namespace dvr
