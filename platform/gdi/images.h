// Images from files: BMP through LoadImage/LoadBitmap, PNG for the skins,
// and saving a bitmap or part of a DC as PNG. Paths are Windows paths
// resolved through the host mapping (platform/files/host_path.h).
#pragma once

#include <string>

#include "platform/gdi/gdi_types.h"

#define IMAGE_BITMAP 0
#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_DEFAULTSIZE 0x0040
#define LR_CREATEDIBSECTION 0x2000

// IMAGE_BITMAP with LR_LOADFROMFILE: a BMP file of 1, 4, 8, 24 or 32 bits
// per pixel (uncompressed). With LR_CREATEDIBSECTION the result is a DIB
// section (bottom-up, 24 bits for 24-bit files, else 32 bits), without it
// a 32-bit bitmap. A non-zero cx or cy stretches to that size. There are
// no resources here: without LR_LOADFROMFILE the call fails
// (ERROR_NOT_SUPPORTED). Missing file: ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND; a file that is not a readable BMP:
// ERROR_INVALID_DATA.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
// A name made by MAKEINTRESOURCE(id) is a bitmap of the program's
// resource table (platform/ui/resources.h: a BMP file beside the program);
// any other name is taken as the path of a BMP file (absolute, or relative
// to the current directory).
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

namespace dvr {

// The resource table lives above this layer; it installs its loader of
// bitmaps by number here. Without one, LoadBitmap by number fails with
// ERROR_RESOURCE_NAME_NOT_FOUND.
using BitmapResourceLoader = HBITMAP (*)(int id);
void SetBitmapResourceLoader(BitmapResourceLoader loader);

// A PNG file as a 32-bit top-down DIB section whose top byte holds the
// premultiplied alpha (ready for AlphaBlend with AC_SRC_ALPHA); colour
// images without alpha get 255. NULL with the last error set on failure.
HBITMAP LoadPngBitmap(const char* windowsPath);
// Writes the bitmap (or the DC's area, in logical units) as an opaque
// PNG, replacing any file of that name only once the whole image is
// written. FALSE with the last error set on failure.
BOOL SaveBitmapPng(HBITMAP bitmap, const char* windowsPath);
BOOL SaveDCAreaPng(HDC dc, const RECT& area, const char* windowsPath);

}  // namespace dvr
