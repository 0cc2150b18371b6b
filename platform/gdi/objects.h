// GDI objects: pens, brushes and fonts, stock objects, and the calls that
// every object shares. Handles come from our own table: a deleted or
// made-up handle is refused (ERROR_INVALID_HANDLE). An object selected
// into a device context (or kept in one of its saved states) is not
// deleted: DeleteObject answers FALSE and the object stays usable. Stock
// objects ignore DeleteObject (TRUE). Thread-safe except where a device
// context is involved (one thread per DC).
#pragma once

#include "platform/gdi/gdi_types.h"

HGDIOBJ GetStockObject(int index);  // NULL for an unknown index
BOOL DeleteObject(HGDIOBJ object);
// Pen, brush, font or bitmap: selects it and returns the one it replaces
// (NULL on failure; a bitmap selected elsewhere or into a non-memory DC is
// refused). A region is copied as the clip region and the answer is the
// region kind (NULLREGION…) cast to a handle, or HGDI_ERROR.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_DC, OBJ_MEMDC; 0 for a bad handle.
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Copies LOGPEN, LOGBRUSH, LOGFONT, BITMAP or (for a DIB section and a
// buffer that large) DIBSECTION. Without a buffer: the size needed.
// Answers the bytes copied, 0 on failure.
int GetObject(HGDIOBJ object, int size, LPVOID buffer);

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// Copies the bitmap's pixels; the bitmap may be deleted afterwards.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);

namespace dvr {
// The 1 x 1 bitmap a new memory DC holds.
HBITMAP StockBitmap();
}  // namespace dvr
