// CDC: coordinates, clipping, drawing, blits and text, forwarded to the
// drawing layer on m_hDC.
#include "platform/mfc/dc.h"

namespace {
// A null CDC becomes a null HDC, which suits raster operations that read no source, such as
// PATCOPY in BitBlt.
HDC SourceOf(CDC* pSrcDC) { return pSrcDC ? pSrcDC->m_hDC : nullptr; }
// m_hObject is the general GDI handle and has to be narrowed to a brush; a null pBrush is passed
// on as a null handle.
HBRUSH BrushOf(CBrush* pBrush) { return pBrush ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr; }
// What a drawing call writes through its out parameter (the old origin or
// extent, or the current one); zero when the call fails.
template <typename Value, typename Call>
Value Written(Call call) {
  // The braces zero the structure, so a call that fails before writing yields (0, 0). That is also
  // a valid origin, so the result alone does not prove success.
  Value value{};
  call(&value);
  return value;
}
}  // namespace

// ---- coordinates --------------------------------------------------------
int CDC::SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }

// The returned origin is what a caller needs to undo the change: keep it and pass its x and y to a
// second SetWindowOrg.
CPoint CDC::SetWindowOrg(int x, int y) {
  return Written<POINT>([&](POINT* old) { ::SetWindowOrgEx(m_hDC, x, y, old); });
}
// The move is relative, but the result is the origin before it. From (10, 5), an offset of (3, -2)
// sets (13, 3) and returns (10, 5).
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
  return Written<POINT>([&](POINT* old) { ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, old); });
}
CPoint CDC::GetWindowOrg() const {
  return Written<POINT>([&](POINT* org) { ::GetWindowOrgEx(m_hDC, org); });
}
CPoint CDC::SetViewportOrg(int x, int y) {
  return Written<POINT>([&](POINT* old) { ::SetViewportOrgEx(m_hDC, x, y, old); });
}
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  return Written<POINT>([&](POINT* old) { ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, old); });
}
CPoint CDC::GetViewportOrg() const {
  return Written<POINT>([&](POINT* org) { ::GetViewportOrgEx(m_hDC, org); });
}
// In Win32 the extents count only in the MM_ISOTROPIC and MM_ANISOTROPIC modes, so SetMapMode has
// to come first.
CSize CDC::SetWindowExt(int cx, int cy) {
  return Written<SIZE>([&](SIZE* old) { ::SetWindowExtEx(m_hDC, cx, cy, old); });
}
CSize CDC::GetWindowExt() const {
  return Written<SIZE>([&](SIZE* ext) { ::GetWindowExtEx(m_hDC, ext); });
}
CSize CDC::SetViewportExt(int cx, int cy) {
  return Written<SIZE>([&](SIZE* old) { ::SetViewportExtEx(m_hDC, cx, cy, old); });
}
CSize CDC::GetViewportExt() const {
  return Written<SIZE>([&](SIZE* ext) { ::GetViewportExtEx(m_hDC, ext); });
}
// The points are converted in place; a caller that still needs the logical values must copy them
// first.
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
// RECT is two POINTs in a row, as the Win32 calls expect.
void CDC::LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
// The count of 2 covers the left-top and right-bottom corners. Each corner is converted on its
// own, so under a flipped axis top can end up greater than bottom.
void CDC::DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

// ---- clipping -----------------------------------------------------------
int CDC::SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(*pRgn) : nullptr); }
// In Win32 a null region removes the clipping only with RGN_COPY; the other modes combine with a
// region and need one.
int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
  return ::ExtSelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(*pRgn) : nullptr, nMode);
}
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
// ERROR is also what the Win32 clipping calls return on failure, so one check by the caller covers
// a null rectangle too.
int CDC::IntersectClipRect(LPCRECT r) { return r ? IntersectClipRect(r->left, r->top, r->right, r->bottom) : ERROR; }
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::ExcludeClipRect(LPCRECT r) { return r ? ExcludeClipRect(r->left, r->top, r->right, r->bottom) : ERROR; }
int CDC::OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
// The return value is the kind of region (empty, simple, complex or ERROR), not a BOOL; the box
// itself comes back in logical units.
int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

// ---- fills and frames ---------------------------------------------------
void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, BrushOf(pBrush)); }

// An opaque ExtTextOut with no characters paints just the rectangle in the background colour, so
// no brush has to be made or selected. The background colour is not put back: opaque text drawn
// later gets clr behind it unless the caller sets another.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // Right and bottom lie just outside the filled area: (3, 4, 20, 10) becomes {3, 4, 23, 14} and
  // fills columns 3 to 22 and rows 4 to 13.
  const RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, clr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, BrushOf(pBrush)); }
// Inverting the same rectangle twice brings the first picture back.
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // The edges are read here, before any Win32 call could look at the pointer, so null has to stop
  // at this point.
  if (!lpRect) return;
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

// Four strips one pixel thick make the frame, and the inside stays as it was. For (10, 10, 5, 4)
// the top covers x 10 to 13, the left y 10 to 12, the right x 14 over y 10 to 13, and the bottom y
// 13 over x 10 to 14. The strips go through FillSolidRect, so clrBottomRight remains as the
// background colour.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // The top and left strips stop one pixel short, which leaves the top-right and bottom-left
  // corners to the second colour.
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

// The rectangle is not const because BF_ADJUST makes Win32 shrink it to the area inside the edge.
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
  return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}
// Win32 draws the focus rectangle with XOR, so a second call with the same rectangle removes it.
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}
// pMesh is untyped because dwMode decides its elements: GRADIENT_RECT for the two rectangle modes,
// GRADIENT_TRIANGLE for triangles. nMeshElements counts those elements, not vertices.
BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode) {
  return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

// ---- lines and shapes ---------------------------------------------------
CPoint CDC::MoveTo(int x, int y) {
  return Written<POINT>([&](POINT* old) { ::MoveToEx(m_hDC, x, y, old); });
}
// The line starts at the current position, leaves out its end pixel, and moves the current
// position there, so calls can be chained after one MoveTo.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
// The polygons lie back to back in lpPoints, and lpPolyCounts holds the number of points of each.
// nCount is the number of polygons, not of points.
BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
  return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
// The && stops at a null rectangle, which gives FALSE with nothing drawn; the other rectangle
// overloads of the shapes do the same.
BOOL CDC::Rectangle(LPCRECT r) { return r && Rectangle(r->left, r->top, r->right, r->bottom); }
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}
// Here point is a size, not a position: the width and height of the ellipse that rounds the
// corners.
BOOL CDC::RoundRect(LPCRECT r, POINT point) {
  return r && RoundRect(r->left, r->top, r->right, r->bottom, point.x, point.y);
}
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Ellipse(LPCRECT r) { return r && Ellipse(r->left, r->top, r->right, r->bottom); }
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
// The two points only give the directions of the radial lines from the centre; they need not lie
// on the ellipse.
BOOL CDC::Pie(LPCRECT r, POINT ptStart, POINT ptEnd) {
  return r && Pie(r->left, r->top, r->right, r->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

// ---- blits --------------------------------------------------------------
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, SourceOf(pSrcDC), xSrc, ySrc, dwRop);
}
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, SourceOf(pSrcDC), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}
// Source pixels of clrTransparent are skipped, which leaves the destination showing through them.
BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
  return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, SourceOf(pSrcDC), xSrc, ySrc, nSrcWidth,
                          nSrcHeight, clrTransparent);
}
BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend) {
  return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, SourceOf(pSrcDC), xSrc, ySrc, nSrcWidth,
                      nSrcHeight, blend);
}

// ---- text ---------------------------------------------------------------
BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOut(m_hDC, x, y, lpszString, nCount); }
BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                     LPINT lpDxWidths) {
  return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
  // A null lpDxWidths keeps the font's own spacing; otherwise it needs one advance for each
  // character counted.
  return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), static_cast<UINT>(str.GetLength()), lpDxWidths);
}
int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}
// With DT_CALCRECT the call writes the measured size into lpRect and draws nothing, so the
// rectangle must be writable.
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}
CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
  SIZE size{};
  if (!::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size)) return CSize(0, 0);
  return size;
}
CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }
BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }
