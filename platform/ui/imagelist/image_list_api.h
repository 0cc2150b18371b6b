// Image lists: many images of one size kept together, each drawn by its
// index, optionally with a mask that makes some of its pixels transparent.
//
// A list keeps its images side by side in one bitmap (and, with ILC_MASK,
// their masks in a second one: white where the image is transparent), in
// the order they were added; IMAGEINFO hands out those bitmaps, which stay
// the list's own. Adding takes copies of the caller's bitmaps, so they may
// be changed or deleted afterwards (and may still be selected into a DC).
// Handles are numbers from our own table: a destroyed or made-up handle is
// refused with ERROR_INVALID_HANDLE. Handles may be used from any thread;
// one list is changed or drawn by one thread at a time.
#pragma once

#include "platform/gdi/gdi_types.h"

using HIMAGELIST = struct _IMAGELIST*;

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020

#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_MASK 0x00000010

#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

struct IMAGEINFO {
  HBITMAP hbmImage;
  HBITMAP hbmMask;  // NULL without ILC_MASK
  int Unused1;
  int Unused2;
  RECT rcImage;  // where the image lies in hbmImage (and hbmMask)
};

// Images of cx x cy pixels (both above 0). The colour depth in `flags` is
// accepted and ignored: every image keeps 32-bit colour. `grow` is how
// many places are added when the list is full (at least 1).
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds one image per cx columns of `image` (its top cy rows); `mask`, for
// a list with ILC_MASK, marks transparent pixels with any colour but
// black (NULL: all opaque). Answers the index of the first image added,
// -1 on failure (an image narrower than cx adds nothing).
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The pixels of colour `mask` become transparent (for a list with
// ILC_MASK) and are kept black in the list's image.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
// ILD_NORMAL: a list with a mask draws its masked pixels in the list's
// background colour, or leaves them alone when that is CLR_NONE;
// ILD_TRANSPARENT always leaves them alone; ILD_MASK draws the mask.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
int ImageList_GetImageCount(HIMAGELIST list);  // 0 for a bad handle
// -1 removes every image; later images move down by one.
BOOL ImageList_Remove(HIMAGELIST list, int index);
// Answers the previous colour (CLR_NONE at first), CLR_NONE on failure.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
