// Where cells lie: the top-left cell, origins and rectangles, hit tests,
// visibility, bringing a cell into view, and immediate redraws.
#include <algorithm>

#include "setup/controls/grid/grid_ctrl.h"

// The cached id is used while it is valid. Otherwise the cell is found by adding up sizes from the
// first unfixed line until the sum reaches the scroll position. With columns 80 wide and a
// position of 100 the sum runs 0, 80, 160, so the view starts two columns on: a position inside a
// line rounds up to the next one.
GridCellId CGridCtrl::GetFirstScrollCell() {
  if (m_idTopLeftCell.IsValid()) return m_idTopLeftCell;
  const int hPos = GetScrollPosition(SB_HORZ);
  const int vPos = GetScrollPosition(SB_VERT);
  GridCellId cell(m_nFixedRows, m_nFixedCols);
  // The old index is measured before it steps on. The bound keeps the walk from passing the last
  // column when the position exceeds the total width.
  for (int x = 0; x < hPos && cell.col < m_nCols - 1;) x += GetColumnWidth(cell.col++);
  for (int y = 0; y < vPos && cell.row < m_nRows - 1;) y += GetRowHeight(cell.row++);
  m_idTopLeftCell = cell;
  return cell;
}

// The range runs from the top-left cell to the lines that reach the client edge, so its last row
// and column may be cut off. `pRect` also takes in the headings, as it starts at 0, 0.
GridCellRange CGridCtrl::GetVisibleScrollRange(LPRECT pRect) {
  CRect client(0, 0, 0, 0);
  if (::IsWindow(m_hWnd)) GetClientRect(client);
  const GridCellId topLeft = GetFirstScrollCell();

  int bottom = 0;
  int right = 0;
  const int row = LastLineWithin(topLeft.row, GetFixedRowHeight(), client.bottom, FALSE, &bottom);
  const int col = LastLineWithin(topLeft.col, GetFixedColumnWidth(), client.right, TRUE, &right);
  if (pRect) *pRect = CRect(0, 0, right, bottom);
  // LastLineWithin returns the line count when all lines end before the edge, hence the clamp to
  // the last index.
  return GridCellRange(topLeft.row, topLeft.col, std::min(row, m_nRows - 1), std::min(col, m_nCols - 1));
}

// Fails for data cells scrolled off to the left or above. Cells past the right or bottom edge
// still get an origin, outside the client area.
BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT p) {
  if (!IsValid(nRow, nCol) || !p) return FALSE;
  const GridCellId topLeft = GetFirstScrollCell();
  if ((nCol >= m_nFixedCols && nCol < topLeft.col) || (nRow >= m_nFixedRows && nRow < topLeft.row)) return FALSE;
  // Fixed columns are measured from the window edge and do not scroll; the others start after
  // them, from the top-left column.
  p->x = nCol < m_nFixedCols ? LineStart(0, nCol, 0, TRUE) : LineStart(topLeft.col, nCol, GetFixedColumnWidth(), TRUE);
  p->y = nRow < m_nFixedRows ? LineStart(0, nRow, 0, FALSE) : LineStart(topLeft.row, nRow, GetFixedRowHeight(), FALSE);
  return TRUE;
}

int CGridCtrl::LineSize(int nLine, BOOL bColumn) const { return bColumn ? GetColumnWidth(nLine) : GetRowHeight(nLine); }

// Finds the first line whose far edge reaches `limit`. From row 1 with `edge` 22, rows 22 high and
// a limit of 100, the edges are 44, 66, 88, 110: row 4 is returned and `*pEdge` is cut to 100.
int CGridCtrl::LastLineWithin(int first, int edge, int limit, BOOL bColumn, int* pEdge) const {
  const int count = bColumn ? m_nCols : m_nRows;
  int line = first;
  for (; line < count; ++line) {
    edge += LineSize(line, bColumn);
    if (edge >= limit) {
      edge = limit;
      break;
    }
  }
  *pEdge = edge;
  return line;
}

int CGridCtrl::LineStart(int first, int nLine, int start, BOOL bColumn) const {
  for (int line = first; line < nLine; ++line) start += LineSize(line, bColumn);
  return start;
}

// Right and bottom name the last pixel inside the cell: a column 80 wide at x 80 gives 80 to 159,
// and Width() then says 79.
BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect) {
  CPoint origin;
  if (!pRect || !GetCellOrigin(nRow, nCol, &origin)) return FALSE;
  pRect->left = origin.x;
  pRect->top = origin.y;
  pRect->right = origin.x + GetColumnWidth(nCol) - 1;
  pRect->bottom = origin.y + GetRowHeight(nRow) - 1;
  return TRUE;
}

CPoint CGridCtrl::GetClickOffset(int nRow, int nCol, const CPoint& point) {
  CPoint origin;
  if (!GetCellOrigin(nRow, nCol, &origin)) return CPoint(-1, -1);
  return CPoint(point.x - origin.x, point.y - origin.y);
}

namespace {

// One coordinate of GetCellFromPt: the index whose span holds `at`.
int IndexAt(int at, int fixedCount, int fixedExtent, int firstScrolled, int count, BOOL allowFixed,
            const CGridCtrl& grid, bool columns) {
  auto size = [&](int i) { return columns ? grid.GetColumnWidth(i) : grid.GetRowHeight(i); };
  if (at < 0) return -1;
  if (at < fixedExtent) {
    // Headings cover whatever is scrolled under them, so a point there is no data cell.
    if (!allowFixed) return -1;
    int edge = 0;
    for (int i = 0; i < fixedCount; ++i) {
      edge += size(i);
      if (edge > at) return i;
    }
    return -1;
  }
  int edge = fixedExtent;
  for (int i = firstScrolled; i < count; ++i) {
    edge += size(i);
    // A line's far edge belongs to the next line, and a line of size zero can never be hit.
    if (edge > at) return i;
  }
  return -1;
}

}  // namespace

// Row and column are found apart, so one may be -1 while the other is a real index, as for a point
// right of the last column.
GridCellId CGridCtrl::GetCellFromPt(CPoint point, BOOL bAllowFixed) {
  const GridCellId topLeft = GetFirstScrollCell();
  return GridCellId(
      IndexAt(point.y, m_nFixedRows, GetFixedRowHeight(), topLeft.row, m_nRows, bAllowFixed, *this, false),
      IndexAt(point.x, m_nFixedCols, GetFixedColumnWidth(), topLeft.col, m_nCols, bAllowFixed, *this, true));
}

// Only the cell's top-left pixel counts: a cell cut off on the right or below is still visible.
BOOL CGridCtrl::IsCellVisible(int nRow, int nCol) {
  if (!::IsWindow(m_hWnd)) return FALSE;
  CPoint origin;
  if (!GetCellOrigin(nRow, nCol, &origin)) return FALSE;
  CRect client;
  GetClientRect(client);
  return client.PtInRect(origin);
}

void CGridCtrl::EnsureVisible(int nRow, int nCol) {
  if (!m_bAllowDraw || !IsValid(nRow, nCol) || !::IsWindow(m_hWnd)) return;
  // Taken once, before any scrolling, so the loops below count the lines from the old view to the
  // target. Hidden lines need no step of their own.
  const GridCellRange visible = GetVisibleScrollRange();
  for (int col = visible.m_nMaxCol + 1; col <= nCol; ++col) {
    if (GetColumnWidth(col) > 0) SendMessage(WM_HSCROLL, SB_LINERIGHT);
  }
  for (int col = visible.m_nMinCol - 1; col >= nCol && col >= m_nFixedCols; --col) {
    if (GetColumnWidth(col) > 0) SendMessage(WM_HSCROLL, SB_LINELEFT);
  }
  for (int row = visible.m_nMaxRow + 1; row <= nRow; ++row) {
    if (GetRowHeight(row) > 0) SendMessage(WM_VSCROLL, SB_LINEDOWN);
  }
  for (int row = visible.m_nMinRow - 1; row >= nRow && row >= m_nFixedRows; --row) {
    if (GetRowHeight(row) > 0) SendMessage(WM_VSCROLL, SB_LINEUP);
  }

  // A cell wider or taller than the view, or a view at its end, would keep
  // asking for one more line: each step must move the view.
  CRect client;
  GetClientRect(client);
  CRect cell;
  // The last line of the visible range may be cut off, so the cell is measured again after each
  // step. It stops once the cell fits or lies next to the headings.
  while (GetCellRect(nRow, nCol, cell) && cell.right >= client.right && cell.left > GetFixedColumnWidth()) {
    const int before = GetScrollPosition(SB_HORZ);
    // Sent, not posted, so the position read next already shows the effect.
    SendMessage(WM_HSCROLL, SB_LINERIGHT);
    if (GetScrollPosition(SB_HORZ) == before) break;
  }
  while (GetCellRect(nRow, nCol, cell) && cell.bottom >= client.bottom && cell.top > GetFixedRowHeight()) {
    const int before = GetScrollPosition(SB_VERT);
    SendMessage(WM_VSCROLL, SB_LINEDOWN);
    if (GetScrollPosition(SB_VERT) == before) break;
  }
}

// --- redraws ---

void CGridCtrl::Refresh() {
  if (WindowReady()) Invalidate();
}

BOOL CGridCtrl::InvalidateCellRect(int nRow, int nCol) {
  if (!WindowReady() || !IsValid(nRow, nCol) || !IsCellVisible(nRow, nCol)) return FALSE;
  CRect rect;
  if (!GetCellRect(nRow, nCol, rect)) return FALSE;
  // InvalidateRect leaves out the right and bottom edges, while GetCellRect's are still part of
  // the cell.
  rect.right++;
  rect.bottom++;
  InvalidateRect(rect, TRUE);
  return TRUE;
}

BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC) {
  if (!WindowReady() || !IsCellVisible(nRow, nCol)) return FALSE;
  CRect rect;
  if (!GetCellRect(nRow, nCol, rect)) return FALSE;
  CDC* pTaken = nullptr;
  // `pTaken` is set only for a DC obtained here, so that a caller's DC is not released below.
  if (!pDC) {
    pDC = pTaken = GetDC();
    if (!pDC) {
      InvalidateRect(rect, TRUE);
      return TRUE;
    }
  }
  CGridCellBase* pCell = GetCell(nRow, nCol);
  const BOOL result = pCell ? pCell->Draw(pDC, nRow, nCol, rect, TRUE) : FALSE;
  if (!IsCellFixed(nRow, nCol)) {
    CPen pen(PS_SOLID, 0, m_crGridLineColour);
    CPen* pOld = pDC->SelectObject(&pen);
    if (m_nGridLines & GRID_LINES_HORZ) {
      pDC->MoveTo(rect.left, rect.bottom);
      // LineTo does not draw its end point, hence the extra pixel.
      pDC->LineTo(rect.right + 1, rect.bottom);
    }
    if (m_nGridLines & GRID_LINES_VERT) {
      pDC->MoveTo(rect.right, rect.top);
      pDC->LineTo(rect.right, rect.bottom + 1);
    }
    // The pen must be out of the DC before its destructor deletes it.
    pDC->SelectObject(pOld);
  }
  if (pTaken) ReleaseDC(pTaken);
  return result;
}
