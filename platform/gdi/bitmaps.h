// Bitmaps and blits. Every bitmap holds 32-bit pixels; DIB sections also
// give the caller their bits in the layout asked for (bitmap_object.h).
// Raster operations are exact on the pixel words. Blits are clipped by
// the destination's clip region and cut to the source's bounds; a source
// DC is needed only when the operation reads the source.
#pragma once

#include "platform/gdi/gdi_types.h"

// A bitmap of black pixels; 0 x 0 gives a 1 x 1 bitmap, as on Windows.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// From rows padded to 16 bits: 1 bit per pixel (0 = black, 1 = white), 24
// or 32 bits (BGR order). `bits` may be NULL (black).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
// 24 or 32 bits per pixel, BI_RGB; *bits receives the pixel memory, which
// the bitmap owns. `section` must be NULL (no file mappings).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

// With `bits` NULL: fills the header (a zero biBitCount asks for the whole
// header at 32 bits). Otherwise copies `lines` rows from scan `start`
// (counted from the bottom for a bottom-up request) as 24 or 32 bits.
// Answers the rows copied, 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// ySrc counts from the bottom for a bottom-up DIB, from the top for a
// top-down one. Answers the source rows used, 0 on failure.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent);
// AC_SRC_OVER; with AC_SRC_ALPHA the source holds premultiplied alpha in
// the top byte of each pixel (a 32-bit DIB section).
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend);
