// CPen, CBrush and CFont: thin owners of the drawing layer's handles.
#include "platform/mfc/gdi_tools.h"

#include <cstdlib>
#include <cstring>

#include "platform/mfc/bitmap.h"
#include "platform/mfc/dc.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)

// ---- CPen ---------------------------------------------------------------
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

// The cast gives null when the object found for the handle is of another class, so test the result
// even for a valid handle.
CPen* CPen::FromHandle(HPEN hPen) { return dynamic_cast<CPen*>(CGdiObject::FromHandle(hPen)); }

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  // Without the :: the name would find this method and call it again. The new handle exists before
  // AttachNew can refuse it.
  return AttachNew(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen) { return AttachNew(::CreatePenIndirect(lpLogPen)); }

int CPen::GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }

// ---- CBrush -------------------------------------------------------------
CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
CBrush::CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
// A constructor returns nothing, so failure shows only as a null m_hObject.
CBrush::CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }

CBrush* CBrush::FromHandle(HBRUSH hBrush) { return dynamic_cast<CBrush*>(CGdiObject::FromHandle(hBrush)); }

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return AttachNew(::CreateSolidBrush(crColor)); }

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) {
  return AttachNew(::CreateHatchBrush(nIndex, crColor));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
  if (!pBitmap) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return AttachNew(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject)));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
  return AttachNew(::CreateBrushIndirect(lpLogBrush));
}

BOOL CBrush::CreateSysColorBrush(int nIndex) { return CreateSolidBrush(::GetSysColor(nIndex)); }

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }

// ---- CFont --------------------------------------------------------------
CFont* CFont::FromHandle(HFONT hFont) { return dynamic_cast<CFont*>(CGdiObject::FromHandle(hFont)); }

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return AttachNew(::CreateFontIndirect(lpLogFont)); }

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
  return AttachNew(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                                lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
  LOGFONT font{};
  font.lfCharSet = DEFAULT_CHARSET;
  // Still tenths of a point, so the structure has to go through CreatePointFontIndirect, not
  // straight to CreateFontIndirect.
  font.lfHeight = nPointSize;
  // font starts zeroed and its last character is never written, so a name that is too long is cut
  // but still terminated.
  if (lpszFaceName) std::strncpy(font.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&font, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
  if (!lpLogFont) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Tenths of a point to device pixels, then to the DC's logical units.
  HDC screen = pDC ? nullptr : ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  // screen stays null when the caller passes a DC, so only a DC made here is deleted below.
  HDC dc = pDC ? pDC->m_hAttribDC : screen;
  if (!dc) return FALSE;
  // A point is 1/72 inch, hence 720 for tenths: 120 at 96 pixels an inch gives 96 * 120 / 720 = 16
  // pixels. The second point goes through the same mapping, so subtracting it removes any origin
  // offset and leaves a plain length.
  POINT points[2] = {{0, ::MulDiv(::GetDeviceCaps(dc, LOGPIXELSY), lpLogFont->lfHeight, 720)}, {0, 0}};
  ::DPtoLP(dc, points, 2);
  if (screen) ::DeleteDC(screen);
  LOGFONT font = *lpLogFont;
  // A negative lfHeight asks for character height, a positive one for cell height. abs makes the
  // result independent of the direction of the DC's y axis.
  font.lfHeight = -std::abs(points[0].y - points[1].y);
  return CreateFontIndirect(&font);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }
