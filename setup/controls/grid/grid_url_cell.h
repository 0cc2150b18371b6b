// CGridURLCell: a cell whose text may hold web or mail addresses. Texts
// with an address prefix ("www.", "http:", "mailto:", …) draw in the URL
// colour; over the address word the cursor is a hand, and a click on that
// word hands it to the desktop's opener. The cell is never edited in
// place. GUI thread only.
#pragma once

#include "setup/controls/grid/grid_cell.h"

class CGridURLCell : public CGridCell {
  DECLARE_DYNCREATE(CGridURLCell)
 public:
  CGridURLCell();
  ~CGridURLCell() override = default;

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  BOOL Edit(int /*nRow*/, int /*nCol*/, CRect /*rect*/, CPoint /*point*/, UINT /*nID*/, UINT /*nChar*/) override {
    return FALSE;
  }
  void OnClick(CPoint PointCellRelative) override;
  BOOL OnSetCursor() override;

  void SetUrlColor(COLORREF clr) { m_clrUrl = clr; }
  COLORREF GetUrlColor() const { return m_clrUrl; }
  void SetAutoLaunchUrl(BOOL bLaunch = TRUE) { m_bLaunchUrl = bLaunch; }
  BOOL GetAutoLaunchUrl() const { return m_bLaunchUrl; }

  // Whether a text holds any address prefix (case-sensitive, anywhere).
  static BOOL HasUrl(const CString& str);
  // The address word under a point relative to the cell (the rectangle of
  // the last Draw places it); FALSE when the point is off the text or the
  // word holds no address.
  BOOL OverURL(CPoint& pt, CString& strURL);

 protected:
  COLORREF m_clrUrl;
  BOOL m_bLaunchUrl = TRUE;
  CRect m_Rect;  // the cell's rectangle at the last Draw, grid client coordinates
};
