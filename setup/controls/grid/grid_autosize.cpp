// Sizing a column or row to its contents.
#include <algorithm>

#include "setup/controls/grid/grid_ctrl.h"

BOOL CGridCtrl::AutoSizeColumn(int nCol, int nAutoSizeStyle, BOOL bResetScroll) {
  if (nCol < 0 || nCol >= m_nCols || GetColumnWidth(nCol) == 0) return FALSE;
  if (nAutoSizeStyle == 0) nAutoSizeStyle = m_nAutoSizeColumnStyle;
  CDC* pDC = GetDC();
  if (!pDC) return FALSE;
  const int first = (nAutoSizeStyle & GRID_AUTOSIZE_HEADER) ? 0 : m_nFixedRows;
  const int last = (nAutoSizeStyle & GRID_AUTOSIZE_DATA) ? m_nRows - 1 : m_nFixedRows - 1;
  int width = 0;
  for (int row = first; row <= last; ++row) {
    if (CGridCellBase* pCell = GetCell(row, nCol)) width = std::max<int>(width, pCell->GetCellExtent(pDC).cx);
  }
  m_arColWidths[static_cast<size_t>(nCol)] = static_cast<UINT>(width);
  ReleaseDC(pDC);
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::AutoSizeRow(int nRow, BOOL bResetScroll) {
  if (nRow < 0 || nRow >= m_nRows || GetRowHeight(nRow) == 0) return FALSE;
  CDC* pDC = GetDC();
  if (!pDC) return FALSE;
  int height = 0;
  for (int col = 0; col < m_nCols; ++col) {
    if (CGridCellBase* pCell = GetCell(nRow, col)) height = std::max<int>(height, pCell->GetCellExtent(pDC).cy);
  }
  m_arRowHeights[static_cast<size_t>(nRow)] = static_cast<UINT>(height);
  ReleaseDC(pDC);
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}
