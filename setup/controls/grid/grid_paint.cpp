// Painting: background areas, the four passes of cells and the grid lines.
#include "setup/controls/grid/grid_buffer_dc.h"
#include "setup/controls/grid/grid_ctrl.h"

// Paints the invalid part of the window, straight to its device context or through a buffered one,
// both by way of OnDraw. OnDraw fills the backgrounds first and then draws the cells over them,
// each pass walking its rows and columns in DrawCellBlock; the grid lines go on top. In virtual
// mode the parent is told the visible range before the passes fetch cells, and with bracketed
// hints a default range marks the end of the reading.
void CGridCtrl::OnPaint() {
  CPaintDC dc(this);
  if (m_bDoubleBuffer) {
    CGridBufferDC buffer(&dc);
    OnDraw(&buffer);
  } else {
    OnDraw(&dc);
  }
}

void CGridCtrl::HintBlockRead(const GridCellRange& range) const {
  if (m_bVirtualMode && m_bBracketCacheHints) SendCacheHintToParent(range);
}

void CGridCtrl::HintBlockReadDone() const { HintBlockRead(GridCellRange()); }

void CGridCtrl::EraseBkgnd(CDC* pDC) {
  CRect visible;
  GetVisibleScrollRange(visible);
  CRect clip;
  if (pDC->GetClipBox(clip) == ERROR) return;
  const int fixedRowHeight = GetFixedRowHeight();
  const int fixedColWidth = GetFixedColumnWidth();
  CRect part;
  auto fill = [&](const CRect& area, COLORREF colour) {
    if (part.IntersectRect(clip, area)) pDC->FillSolidRect(part, colour);
  };
  fill(CRect(0, 0, fixedColWidth, fixedRowHeight), m_cellFixedRowColDef.GetBackColor());
  fill(CRect(0, fixedRowHeight, fixedColWidth, visible.bottom), m_cellFixedColDef.GetBackColor());
  // Starts one pixel inside the corner and is filled after it, so this colour wins on the corner's
  // last column.
  fill(CRect(fixedColWidth - 1, 0, visible.right, fixedRowHeight), m_cellFixedRowDef.GetBackColor());
  fill(CRect(fixedColWidth, fixedRowHeight, visible.right, visible.bottom), m_cellDefault.GetBackColor());
  fill(CRect(visible.right, clip.top, clip.right, clip.bottom), m_crGridBkColour);
  // Stops at visible.right because the fill before it already covers the full clip height beyond
  // that edge.
  fill(CRect(clip.left, visible.bottom, visible.right, clip.bottom), m_crGridBkColour);
}

void CGridCtrl::DrawCellBlock(CDC* pDC, const CRect& clip, int firstRow, int lastRow, int firstCol, int lastCol,
                              int top, int left) {
  CRect rect;
  // Edges are inclusive: with top 20 and a height of 25 the first row spans 20 to 44 and the next
  // starts at 45. A row of height 0 leaves the next top unchanged.
  rect.bottom = top - 1;
  for (int row = firstRow; row <= lastRow; ++row) {
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + GetRowHeight(row) - 1;
    if (rect.top >= clip.bottom) break;
    // Skipped rows must still advance rect, so this check has to follow the two sums.
    if (rect.bottom < clip.top) continue;
    rect.right = left - 1;
    for (int col = firstCol; col <= lastCol; ++col) {
      rect.left = rect.right + 1;
      rect.right = rect.left + GetColumnWidth(col) - 1;
      if (rect.left >= clip.right) break;
      if (rect.right < clip.left) continue;
      if (CGridCellBase* pCell = GetCell(row, col)) pCell->Draw(pDC, row, col, rect, FALSE);
    }
  }
}

void CGridCtrl::OnDraw(CDC* pDC) {
  if (!m_bAllowDraw) return;
  CRect clip;
  if (pDC->GetClipBox(clip) == ERROR) return;
  EraseBkgnd(pDC);
  const int fixedRowHeight = GetFixedRowHeight();
  const int fixedColWidth = GetFixedColumnWidth();
  CRect visibleRect;
  const GridCellRange visible = GetVisibleScrollRange(visibleRect);
  if (m_bVirtualMode) SendCacheHintToParent(visible);

  // The corner is drawn whatever the clip box: it is small and always shows.
  DrawCellBlock(pDC, CRect(0, 0, fixedColWidth + 1, fixedRowHeight + 1), 0, m_nFixedRows - 1, 0, m_nFixedCols - 1,
                0, 0);
  DrawCellBlock(pDC, clip, visible.m_nMinRow, visible.m_nMaxRow, 0, m_nFixedCols - 1, fixedRowHeight, 0);
  DrawCellBlock(pDC, clip, 0, m_nFixedRows - 1, visible.m_nMinCol, visible.m_nMaxCol, 0, fixedColWidth);
  DrawCellBlock(pDC, clip, visible.m_nMinRow, visible.m_nMaxRow, visible.m_nMinCol, visible.m_nMaxCol,
                fixedRowHeight, fixedColWidth);

  CPen pen(PS_SOLID, 0, m_crGridLineColour);
  CPen* pOld = pDC->SelectObject(&pen);
  if (m_nGridLines & GRID_LINES_VERT) {
    int x = fixedColWidth;
    for (int col = visible.m_nMinCol; col <= visible.m_nMaxCol; ++col) {
      // A hidden column would only repeat the line before it, or draw one at fixedColWidth - 1 if
      // it came first.
      if (GetColumnWidth(col) <= 0) continue;
      x += GetColumnWidth(col);
      // x - 1 is the column's last pixel: from 40, a width of 60 puts the line at 99, over the
      // cell's right edge.
      pDC->MoveTo(x - 1, fixedRowHeight);
      pDC->LineTo(x - 1, visibleRect.bottom);
    }
  }
  if (m_nGridLines & GRID_LINES_HORZ) {
    int y = fixedRowHeight;
    for (int row = visible.m_nMinRow; row <= visible.m_nMaxRow; ++row) {
      if (GetRowHeight(row) <= 0) continue;
      y += GetRowHeight(row);
      pDC->MoveTo(fixedColWidth, y - 1);
      pDC->LineTo(visibleRect.right, y - 1);
    }
  }
  // The pen must leave the device context before its destructor deletes it.
  pDC->SelectObject(pOld);
  HintBlockReadDone();
}
