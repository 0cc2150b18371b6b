// Text output and measurement in the DC's font (font_object.h), colour,
// background mode and alignment. Strings are UTF-8 with a byte count
// (-1 = up to the terminating zero where the call allows it). Text follows
// the DC's origins; fonts are not scaled by MM_ANISOTROPIC extents.
#pragma once

#include "platform/gdi/gdi_types.h"

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
// ETO_OPAQUE fills `rect` with the background colour first (also with no
// text); ETO_CLIPPED keeps the text inside `rect`. Character spacing
// arrays are accepted and ignored: glyphs keep their own advances.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx);
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics);
int GetTextFace(HDC dc, int count, LPSTR face);

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_EDITCONTROL 0x00002000
#define DT_END_ELLIPSIS 0x00008000

// Lines break at "\r\n", "\n" or "\r" unless DT_SINGLELINE; DT_WORDBREAK
// also breaks between words at the rectangle's width (a word wider than
// the rectangle stands alone on its line, or with DT_EDITCONTROL is cut
// between characters). Without DT_NOPREFIX "&x" underlines x and "&&"
// shows "&". DT_VCENTER and DT_BOTTOM apply to single lines. DT_CALCRECT
// draws nothing and sets rect's right to left + the widest line and its
// bottom to top + the text height. DT_END_ELLIPSIS ends a line that does
// not fit with "...". DT_EDITCONTROL leaves out a last line that would be
// cut at the bottom. Answers the height of the text (from rect's top to
// the text's bottom for DT_VCENTER and DT_BOTTOM), 0 on failure.
int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
