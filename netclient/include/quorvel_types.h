// Records that cross the Quorvel interface besides the callback types.
#pragma once

#include "platform/base/wintypes.h"

// A camera's four colour values, in the order the caller keeps them
// (RequestImageInfo).
struct _tagCOLORHEADER {
  BYTE value[4];
};
static_assert(sizeof(_tagCOLORHEADER) == 4);

// A live picture as its decoder made it, for a caller that converts it
// itself (ZOziROR::SetLivePlanes): 8-bit 4:2:0 planes, rows top-down,
// BT.601 studio range (the 24-bit BGR form is the sixteen-bit formula of
// picture/convert.h); chroma planes (width + 1) / 2 by (height + 1) / 2.
// Readable during the callback only, unless a ZOziROR::PlaneHold takes it.
struct QUORVEL_PLANES {
  const BYTE* y;
  const BYTE* u;
  const BYTE* v;
  int yStride, uStride, vStride;
  int width, height;
  const void* picture;  // the library's own: what a PlaneHold takes
};
