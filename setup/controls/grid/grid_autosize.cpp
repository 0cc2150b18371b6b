// Fitting column widths and row heights to the cells' extents.
#include <algorithm>

#include "setup/controls/grid/grid_ctrl.h"

namespace {

// The rows (or columns) an auto-size style measures: the fixed ones with
// the header bit, the others with the data bit.
void ChosenRange(UINT style, int fixed, int count, int* first, int* last) {
  *first = (style & GRID_AUTOSIZE_HEADER) ? 0 : fixed;
  *last = (style & GRID_AUTOSIZE_DATA) ? count - 1 : fixed - 1;
}

}  // namespace

BOOL CGridCtrl::AutoSizeColumn(int nCol, UINT nAutoSizeStyle, BOOL bResetScroll) {
  if (nCol < 0 || nCol >= m_nCols || GetColumnWidth(nCol) <= 0) return FALSE;  // hidden columns stay hidden
  if (nAutoSizeStyle == 0) nAutoSizeStyle = static_cast<UINT>(m_nAutoSizeColumnStyle);
  CDC* pDC = ::IsWindow(m_hWnd) ? GetDC() : nullptr;
  if (!pDC) return FALSE;
  int first, last;
  // With 2 fixed rows of 10, the header bit alone gives rows 0 to 1, the data bit alone 2 to 9 and
  // both 0 to 9. With neither, the range is 2 to 1 and the loop does not run.
  ChosenRange(nAutoSizeStyle, m_nFixedRows, m_nRows, &first, &last);
  HintBlockRead(GridCellRange(first, nCol, last, nCol));
  int width = 0;
  for (int row = first; row <= last; ++row) {
    if (CGridCellBase* pCell = GetCell(row, nCol)) width = std::max(width, static_cast<int>(pCell->GetCellExtent(pDC).cx));
  }
  HintBlockReadDone();
  m_arColWidths[nCol] = static_cast<UINT>(width);
  ReleaseDC(pDC);
  // AutoSizeColumns passes FALSE and resets the scroll bars once, after its last column.
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

// Takes no style: fixed and hidden columns are measured too, so the row becomes as high as its
// tallest cell, or 0 when GetCell gives none.
BOOL CGridCtrl::AutoSizeRow(int nRow, BOOL bResetScroll) {
  if (nRow < 0 || nRow >= m_nRows || GetRowHeight(nRow) <= 0) return FALSE;  // hidden rows stay hidden
  CDC* pDC = ::IsWindow(m_hWnd) ? GetDC() : nullptr;
  if (!pDC) return FALSE;
  HintBlockRead(GridCellRange(nRow, 0, nRow, m_nCols - 1));
  int height = 0;
  for (int col = 0; col < m_nCols; ++col) {
    if (CGridCellBase* pCell = GetCell(nRow, col)) height = std::max(height, static_cast<int>(pCell->GetCellExtent(pDC).cy));
  }
  HintBlockReadDone();
  m_arRowHeights[nRow] = static_cast<UINT>(height);
  ReleaseDC(pDC);
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

void CGridCtrl::AutoSizeColumns(UINT nAutoSizeStyle) {
  for (int col = 0; col < m_nCols; ++col) {
    if (GetColumnWidth(col) > 0) AutoSizeColumn(col, nAutoSizeStyle, FALSE);
  }
  ResetScrollBars();
}

// Fits both directions in a single pass, so each cell's extent is measured once. Rows outside the
// chosen range keep their height.
void CGridCtrl::AutoSize(UINT nAutoSizeStyle) {
  if (nAutoSizeStyle == 0) nAutoSizeStyle = static_cast<UINT>(m_nAutoSizeColumnStyle);
  CDC* pDC = ::IsWindow(m_hWnd) ? GetDC() : nullptr;
  if (!pDC) return;
  int first, last;
  ChosenRange(nAutoSizeStyle, m_nFixedRows, m_nRows, &first, &last);
  HintBlockRead(GridCellRange(first, 0, last, m_nCols - 1));
  for (int row = first; row <= last; ++row) {
    // 1 and not 0, because the loop below skips a row of height 0 as hidden, so a visible row has
    // to stay above that while its height is rebuilt. Cells 18 and 25 high take it from 1 to 18 to
    // 25.
    if (GetRowHeight(row) > 0) m_arRowHeights[row] = 1;
  }
  for (int col = 0; col < m_nCols; ++col) {
    if (GetColumnWidth(col) <= 0) continue;
    // 0 works as the start here because this column has already passed its hidden test, which is
    // not repeated.
    m_arColWidths[col] = 0;
    for (int row = first; row <= last; ++row) {
      if (GetRowHeight(row) <= 0) continue;
      CGridCellBase* pCell = GetCell(row, col);
      if (!pCell) continue;
      const CSize size = pCell->GetCellExtent(pDC);
      m_arColWidths[col] = std::max(m_arColWidths[col], static_cast<UINT>(size.cx));
      m_arRowHeights[row] = std::max(m_arRowHeights[row], static_cast<UINT>(size.cy));
    }
  }
  HintBlockReadDone();
  ReleaseDC(pDC);
  ResetScrollBars();
  Refresh();
}
