/*
 * Puts text on a device context and answers questions about its font. TextOut hands over to
 * ExtTextOut, which fills the optional background box, turns the reference point into a cell
 * corner and passes one line to RenderTextLine. The measuring calls ask the same FontObject that
 * drawing uses. A call fails when its handle has no DC or the DC has no font.
 */
#include <algorithm>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/gdi/blit_engine.h"
#include "platform/gdi/text.h"
#include "platform/gdi/text_render.h"

using namespace dvr;

namespace {

// Null text gives an empty view whatever the count; a negative count reads up to the terminating
// zero.
std::string_view View(LPCSTR text, int count) {
  if (!text) return {};
  return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
}

// The top-left corner of a line's cell for the DC's text alignment, in
// device coordinates, from the reference point (device coordinates).
POINT CellCorner(const DeviceContext& dc, const FontObject& font, POINT ref, int width) {
  const UINT a = dc.state.textAlign;
  POINT p = ref;
  // TA_CENTER contains the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so these masks are
  // compared whole and first; a plain bit test would take right-aligned text for centred.
  if ((a & TA_CENTER) == TA_CENTER)
    p.x -= width / 2;
  else if (a & TA_RIGHT)
    p.x -= width;
  if ((a & TA_BASELINE) == TA_BASELINE)
    p.y -= font.Ascent();
  else if (a & TA_BOTTOM)
    p.y -= font.Height();
  return p;
}

void OffsetRectBy(RECT& r, POINT by) {
  r.left += by.x;
  r.right += by.x;
  r.top += by.y;
  r.bottom += by.y;
}

}  // namespace

BOOL ExtTextOut(HDC dcHandle, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT*) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return FALSE;
  auto font = dc->Font();
  if (!font) return FALSE;
  const std::string_view s = View(text, text ? static_cast<int>(count) : 0);
  RECT box{};
  if (rect) box = dc->ToDevice(*rect);
  DeviceContext::Paint paint(*dc, true);
  if ((options & ETO_OPAQUE) && rect) {
    // Only a copy is shifted by the DC's origin for PatternFill; box stays as it is because it
    // serves below as the clip in device coordinates.
    RECT fill = box;
    OffsetRectBy(fill, dc->Origin());
    PatternSource back;
    back.color = ToPixel(dc->state.bkColor);
    PatternFill(paint.View(), paint.Clip(), fill, 0xF0, back);
  }
  // Comes after the fill, so that ETO_OPAQUE without text still paints its box.
  if (s.empty()) return TRUE;
  // With TA_UPDATECP the current position replaces x and y as the reference point.
  const bool updateCp = dc->state.textAlign & TA_UPDATECP;
  const POINT refLogical = updateCp ? dc->state.position : POINT{x, y};
  const int width = font->TextWidth(s);
  const POINT corner = CellCorner(*dc, *font, dc->ToDevice(refLogical.x, refLogical.y), width);
  RenderTextLine(*dc, paint, *font, s, corner.x, corner.y, (options & ETO_CLIPPED) && rect ? &box : nullptr);
  if (updateCp) dc->state.position.x += width;
  return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  // Has to precede the cast: -1 would survive the trip through UINT and make View read to the
  // terminating zero.
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32(HDC dcHandle, LPCSTR text, int count, LPSIZE size) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return FALSE;
  auto font = dc->Font();
  // Null text passes when count is 0, and the font's height is still reported.
  if (!font || !size || count < 0 || (!text && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *size = {font->TextWidth(View(text, count)), font->Height()};
  return TRUE;
}

BOOL GetTextMetrics(HDC dcHandle, LPTEXTMETRIC tm) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return FALSE;
  auto font = dc->Font();
  if (!font || !tm) return FALSE;
  *tm = TEXTMETRIC{};
  tm->tmHeight = font->Height();
  tm->tmAscent = font->Ascent();
  tm->tmDescent = font->Descent();
  tm->tmInternalLeading = std::max(0, font->Height() - font->EmHeight());
  tm->tmAveCharWidth = font->AveCharWidth();
  tm->tmMaxCharWidth = font->MaxCharWidth();
  tm->tmWeight = font->logFont.lfWeight ? font->logFont.lfWeight : FW_NORMAL;
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = '?';
  tm->tmBreakChar = ' ';
  tm->tmItalic = font->logFont.lfItalic;
  tm->tmUnderlined = font->logFont.lfUnderline;
  tm->tmStruckOut = font->logFont.lfStrikeOut;
  // Variable pitch (bit clear means fixed on Windows), TrueType.
  tm->tmPitchAndFamily = static_cast<BYTE>((font->Family() == "Liberation Mono" ? 0 : 1) | 0x04);
  tm->tmCharSet = font->logFont.lfCharSet;
  return TRUE;
}

// Answers from the LOGFONT's face name, not from Family(). For "Arial" a null buffer gives 6, the
// size with the zero; a count of 4 stores "Ari" and gives 3.
int GetTextFace(HDC dcHandle, int count, LPSTR face) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return 0;
  auto font = dc->Font();
  if (!font) return 0;
  const char* name = font->logFont.lfFaceName;
  const int length = static_cast<int>(std::strlen(name));
  if (!face) return length + 1;
  if (count <= 0) return 0;
  const int n = std::min(length, count - 1);
  std::memcpy(face, name, static_cast<size_t>(n));
  face[n] = 0;
  return n;
}
