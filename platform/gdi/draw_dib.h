// DrawDib: the viewer's picture path. A 24-bit DIB (a decoded camera frame)
// stretched straight from the caller's bits onto a DC by nearest neighbour,
// SRCCOPY, whatever the DC's stretch mode; no copy of the whole picture is
// made on the way. Rows follow the DIB rules: 4-byte aligned, bottom-up for
// a positive height, top-down for a negative one. 32-bit pictures are
// drawn as StretchDIBits draws them; pictures with a colour table are
// refused (only the header is given).
//
// A handle stands for nothing but the caller's drawing session; any thread
// may open one, a DC is drawn on by its own thread.
#pragma once

#include "platform/gdi/gdi_types.h"

using HDRAWDIB = HANDLE;

// The caller draws on the same DC as last time; nothing here depends on it.
inline constexpr UINT DDF_SAME_HDC = 0x0004;

HDRAWDIB DrawDibOpen();
BOOL DrawDibClose(HDRAWDIB drawDib);
// Destination (x, y, width, height) in logical units; a width or height of
// -1 takes the source's. Source (xSrc, ySrc, width, height) in pixels,
// ySrc counted from the top of the picture; -1 sizes take the whole
// picture. FALSE for an unknown handle, null header or bits, a header it
// cannot read, or a source outside the picture.
BOOL DrawDibDraw(HDRAWDIB drawDib, HDC dc, int xDst, int yDst, int dxDst, int dyDst, const BITMAPINFOHEADER* header,
                 const void* bits, int xSrc, int ySrc, int dxSrc, int dySrc, UINT flags);
