// Regions and clipping. A region is a set of pixels kept in Windows' y-x
// banded form (region.h), so GetRegionData lists the same rectangles, in
// the same order, as Windows does. Region calls answer the region kind
// (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR (0).
//
// A DC's clip region is held in device coordinates; the rectangles given
// to IntersectClipRect and ExcludeClipRect are logical and mapped when the
// call is made, as on Windows.
#pragma once

#include "platform/gdi/gdi_types.h"

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
// dest = a op b (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF) or a (RGN_COPY); dest
// may be a or b. Answers the kind of the result.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN region, LPRECT box);
// Fills an RGNDATA (header + rectangles in banded order) when `size` is
// large enough; answers the bytes needed (size too small or data NULL) or
// copied, 0 on failure.
DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data);

// Fills the region with the brush (its rectangles, in logical units).
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
// Paints a border `width` by `height` wide just inside the region's edge
// with the brush: the region less the region shrunk by that much on
// every side.
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);

// Copies the region (in device units) as the DC's clip region; NULL
// removes it.
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
// The smallest rectangle around what may be drawn, in logical units.
int GetClipBox(HDC dc, LPRECT box);
// Copies the DC's clip region into `region`: 1 when there is one, 0 when
// there is none, -1 on error.
int GetClipRgn(HDC dc, HRGN region);
