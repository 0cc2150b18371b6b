/*
 * Wraps the Win32 region calls in an object. The Create members pass a fresh handle to AttachNew,
 * while the members that work on an existing region hand the object's own handle, through its HRGN
 * conversion, to the global function. CopyRgn goes through CombineRgn, and the rectangle form of
 * SetRectRgn through the one with four coordinates.
 */
#include "platform/mfc/rgn.h"

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CRgn* CRgn::FromHandle(HRGN hRgn) { return dynamic_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return AttachNew(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return AttachNew(::CreateRectRgnIndirect(lpRect)); }
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  return AttachNew(::CreateEllipticRgn(x1, y1, x2, y2));
}
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect) { return AttachNew(::CreateEllipticRgnIndirect(lpRect)); }

int CRgn::CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode) {
  // A NULL source becomes a NULL handle; CopyRgn relies on this, since RGN_COPY uses the first
  // source only.
  return ::CombineRgn(*this, pRgn1 ? static_cast<HRGN>(*pRgn1) : nullptr,
                      pRgn2 ? static_cast<HRGN>(*pRgn2) : nullptr, nCombineMode);
}

int CRgn::CopyRgn(CRgn* pRgnSrc) { return CombineRgn(pRgnSrc, nullptr, RGN_COPY); }

BOOL CRgn::EqualRgn(CRgn* pRgn) const { return pRgn && ::EqualRgn(*this, *pRgn); }

int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn(*this, x, y); }

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(*this, x1, y1, x2, y2); }

void CRgn::SetRectRgn(LPCRECT lpRect) {
  if (lpRect) SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }

BOOL CRgn::RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(*this, lpRect); }

int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(*this, lpRect); }

int CRgn::GetRegionData(LPRGNDATA lpRgnData, int nCount) const {
  // The cast would turn a negative count into a huge buffer size, -1 into 4294967295.
  if (nCount < 0) return 0;
  return static_cast<int>(::GetRegionData(*this, static_cast<DWORD>(nCount), lpRgnData));
}
