// Device contexts: creation, saved states, coordinate mapping, attributes
// and device capabilities. A DC is used by one thread at a time. Failures
// answer 0/FALSE (or the value each call names) with ERROR_INVALID_HANDLE
// for a bad handle or ERROR_INVALID_PARAMETER for bad arguments.
#pragma once

#include "platform/gdi/gdi_types.h"

// A memory DC holding the 1 x 1 stock bitmap; `reference` (a DC or NULL for
// the screen) is only checked for validity. Every bitmap is 32 bits per
// pixel, so the bitmap made compatible with a fresh memory DC is a colour
// bitmap, never the monochrome one Windows hands out there.
HDC CreateCompatibleDC(HDC reference);
// "DISPLAY" gives a screen DC; other drivers are refused.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
BOOL DeleteDC(HDC dc);

// Pushes the state; answers its level (1, 2, …). RestoreDC with a positive
// level returns to that state, with a negative one goes back that many.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedLevel);

int SetMapMode(HDC dc, int mode);  // MM_TEXT, MM_ANISOTROPIC; answers the old mode
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT old);
BOOL GetWindowOrgEx(HDC dc, LPPOINT org);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old);
BOOL GetViewportOrgEx(HDC dc, LPPOINT org);
// Extents matter only in MM_ANISOTROPIC (in MM_TEXT they are kept at 1 and
// the call answers TRUE without effect). A zero extent is refused.
BOOL SetWindowExtEx(HDC dc, int cx, int cy, LPSIZE old);
BOOL SetViewportExtEx(HDC dc, int cx, int cy, LPSIZE old);
BOOL GetWindowExtEx(HDC dc, LPSIZE ext);
BOOL GetViewportExtEx(HDC dc, LPSIZE ext);
BOOL LPtoDP(HDC dc, LPPOINT points, int count);
BOOL DPtoLP(HDC dc, LPPOINT points, int count);
// a * b / c rounded half away from zero; -1 when c is 0 or the result
// does not fit.
int MulDiv(int a, int b, int c);

COLORREF SetTextColor(HDC dc, COLORREF color);  // old colour or CLR_INVALID
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);  // TRANSPARENT, OPAQUE; old mode or 0
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);  // old alignment or GDI_ERROR
UINT GetTextAlign(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old);

// LOGPIXELSX/Y 96, HORZRES/VERTRES (the target's size; the screen's for a
// screen DC), BITSPIXEL 32, PLANES 1, NUMCOLORS -1, RASTERCAPS.
int GetDeviceCaps(HDC dc, int index);
