// Device contexts over a surface the caller owns: how the window layer
// hands a window's backing surface to painting code (GetDC, BeginPaint).
//
// `surface` is a cairo RGB24 image surface (the DC takes a reference);
// `origin` is the surface pixel where the DC's device point (0,0) lies
// (the client area's corner); `visible` is the area the DC may draw on,
// in device coordinates (the update region, the client area less clipped
// children). Delete the DC with DeleteDC.
#pragma once

#include <cairo.h>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"

namespace dvr {

HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const Region& visible);
// Moves an existing surface DC (a window moved or its visible area changed).
BOOL SetSurfaceDCArea(HDC dc, cairo_surface_t* surface, POINT origin, const Region& visible);
// A printer DC whose documents go to the PDF file `output` (printing.h).
HDC CreatePrinterDC(LPCSTR output);
// A DC on the process's screen surface (GetDC(NULL)).
HDC CreateScreenDC();
// The size of the screen surface; the display layer sets it (default
// 1280 x 1024) before the first screen DC is made.
void SetScreenSize(int width, int height);
SIZE ScreenSize();

// The clip region of a DC in device coordinates: the visible area cut by
// the DC's clip region (what GetClipBox describes).
BOOL GetDCClipRegion(HDC dc, Region* out);

}  // namespace dvr
