// CRgn: a region handle as an object (see gdi_object.h for ownership and
// temporaries). Region calls answer the region kind (NULLREGION,
// SIMPLEREGION, COMPLEXREGION) or ERROR, as the drawing layer does; an
// empty CRgn answers ERROR / FALSE.
#pragma once

#include "platform/mfc/gdi_object.h"

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  static CRgn* FromHandle(HRGN hRgn);
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }

  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT lpRect);
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
  BOOL CreateEllipticRgnIndirect(LPCRECT lpRect);

  // This region (which must exist) becomes pRgn1 op pRgn2.
  int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode);
  int CopyRgn(CRgn* pRgnSrc);
  BOOL EqualRgn(CRgn* pRgn) const;
  int OffsetRgn(int x, int y);
  int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
  void SetRectRgn(int x1, int y1, int x2, int y2);
  void SetRectRgn(LPCRECT lpRect);
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
  BOOL RectInRegion(LPCRECT lpRect) const;
  int GetRgnBox(LPRECT lpRect) const;
  // The region's rectangles in banded order (GetRegionData): nCount is the
  // buffer's size in bytes; answers the bytes needed or copied, 0 on error.
  int GetRegionData(LPRGNDATA lpRgnData, int nCount) const;
};
