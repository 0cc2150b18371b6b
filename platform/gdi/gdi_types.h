// Handle types, records and constants of the drawing API.
//
// GDI handles are opaque pointer-typed values issued by our own table
// (gdi_object_table.h); they are never addresses, so a stale or made-up
// handle is refused rather than dereferenced. Records that are stored in
// files or sent over the wire (bitmap headers, LOGFONT) keep the sizes of
// 32-bit Windows, checked below.
#pragma once

#include "platform/base/wintypes.h"

using HGDIOBJ = void*;
using HDC = struct HDC__*;
using HBITMAP = struct HBITMAP__*;
using HPEN = struct HPEN__*;
using HBRUSH = struct HBRUSH__*;
using HFONT = struct HFONT__*;
using HRGN = struct HRGN__*;

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

#define GDI_ERROR 0xFFFFFFFFu
// The cast goes through intptr_t so that -1 widens to the full pointer size. The result has every
// bit set and so differs from null.
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(-1)))
#define CLR_INVALID 0xFFFFFFFFu

// ---- bitmaps ----------------------------------------------------------
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  // The 2-byte packing puts bfSize at offset 2, right after this field, as in the file. With
  // natural alignment it would move to offset 4, the record would take 16 bytes and the assert
  // below would fail.
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Counted from the start of the file, not from the end of this header. ParseBmp subtracts the 14
  // header bytes to get the space left for the info header and colour table.
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
  // Gives the length of the header actually present. ParseBmp accepts values above 40 and looks
  // for the colour table biSize bytes after the header's start.
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: rows bottom-up; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
// 12 + 4 + 24 bytes. The assert stops the build if LONG were the 8-byte long of 64-bit Linux.
static_assert(sizeof(BITMAPINFOHEADER) == 40);
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

struct RGBQUAD {
  // Blue comes first here, while a COLORREF keeps red in its lowest byte, so the two cannot be
  // copied onto each other. Convert channel by channel.
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];  // the colour table follows the header
};
// One colour is already counted in the size, so a header with n colours takes 40 + 4n bytes: 104
// for 16 colours, not 108.
static_assert(sizeof(BITMAPINFO) == 44);
using LPBITMAPINFO = BITMAPINFO*;

#define BI_RGB 0L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

struct DIBSECTION {
  // The BITMAP comes first, so the start of this record reads as a plain BITMAP.
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

// ---- pens, brushes, fonts ---------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

struct LOGPEN {
  UINT lopnStyle;
  // Only x is the width. PenObject::Width reads it and raises anything below 1 to 1, so a pen of
  // width 0 draws one pixel wide.
  POINT lopnWidth;
  COLORREF lopnColor;
};
static_assert(sizeof(LOGPEN) == 16);

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Pointer-sized because its meaning follows lbStyle: an HS_ value for BS_HATCHED, a bitmap
  // handle for BS_PATTERN.
  ULONG_PTR lbHatch;
};

#define LF_FACESIZE 32
struct LOGFONT {
  LONG lfHeight;  // < 0: character (em) height; > 0: cell height; 0: default
  LONG lfWidth;
  LONG lfEscapement;  // tenths of a degree, counter-clockwise
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The terminating NUL counts, which leaves 31 bytes for the name. The record is 20 + 8 + 32 = 60
  // bytes.
  CHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONT) == 60);
using LPLOGFONT = LOGFONT*;
using LOGFONTA = LOGFONT;

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define HANGEUL_CHARSET 129
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define PROOF_QUALITY 2
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using LPTEXTMETRIC = TEXTMETRIC*;

// ---- stock objects ----------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// ---- regions ----------------------------------------------------------
#define ERROR 0
// Region calls answer with the shape of the result: 1 for empty, 2 for a single rectangle, 3 for
// anything more complex. Zero is left for failure, so an empty region is not an error.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
#define RDH_RECTANGLES 1

struct RGNDATAHEADER {
  DWORD dwSize;
  DWORD iType;
  DWORD nCount;
  DWORD nRgnSize;
  RECT rcBound;
};
static_assert(sizeof(RGNDATAHEADER) == 32);

struct RGNDATA {
  RGNDATAHEADER rdh;
  // Size a buffer as 32 + 16 * nCount bytes, 80 for three rectangles. sizeof(RGNDATA) is 36
  // because of this array and its padding, so it is no base for the sum.
  char Buffer[1];  // nCount RECTs follow the header
};
using LPRGNDATA = RGNDATA*;

// ---- device context state -----------------------------------------------
#define TRANSPARENT 1
#define OPAQUE 2

#define MM_TEXT 1
#define MM_ANISOTROPIC 8

// Each code less one is the result table for pen bits 1100 and destination bits 1010. R2_XORPEN
// gives 7 - 1 = 0110, their exclusive or, and R2_COPYPEN gives 13 - 1 = 1100, the pen itself.
#define R2_BLACK 1
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOP 11
#define R2_COPYPEN 13
#define R2_WHITE 16

#define ALTERNATE 1
#define WINDING 2

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_DELETESCANS COLORONCOLOR

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// The value includes the TA_RIGHT bit (6 = 4 + 2), as TA_BASELINE includes TA_BOTTOM (24 = 16 +
// 8). Mask out the whole group and compare; testing a single bit would take centred text for
// right-aligned.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// GetDeviceCaps indexes.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define RC_BITBLT 1
#define RC_BITMAP64 8
#define RC_DI_BITMAP 0x0080
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// ---- raster operations ------------------------------------------------
#define SRCCOPY 0x00CC0020u
// Bits 16 to 23 are the result table for pattern 0xF0, source 0xCC and destination 0xAA. Here 0xCC
// | 0xAA = 0xEE, and PATINVERT is 0xF0 ^ 0xAA = 0x5A. LoadImage passes just this byte, 0xCC, to
// copy the source.
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};
#define AC_SRC_OVER 0x00
// Source pixels must already be multiplied by their alpha, which is the form LoadPngBitmap
// produces.
#define AC_SRC_ALPHA 0x01

using COLOR16 = USHORT;
struct TRIVERTEX {
  LONG x;
  LONG y;
  // Channels have 16 bits, so an 8-bit value belongs in the high byte: 0xFF becomes 0xFF00.
  COLOR16 Red;
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
};
struct GRADIENT_RECT {
  // Both fields are indexes into the TRIVERTEX array passed with the call, not coordinates.
  ULONG UpperLeft;
  ULONG LowerRight;
};
#define GRADIENT_FILL_RECT_H 0x00
#define GRADIENT_FILL_RECT_V 0x01
