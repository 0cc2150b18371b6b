// Sorting whole rows by the texts of one column.
#include <cstring>
#include <utility>

#include "setup/controls/grid/grid_ctrl.h"

BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending) {
  SetSortColumn(nCol);
  m_bAscending = bAscending;
  ResetSelectedRange();
  SetFocusCell(-1, -1);
  return SortTextItems(nCol, bAscending, m_nFixedRows, -1);
}

// Quicksort over rows low..high (-1: the last row). Texts compare byte by
// byte, so upper case sorts before lower case.
BOOL CGridCtrl::SortTextItems(int nCol, BOOL bAscending, int low, int high) {
  if (nCol < 0 || nCol >= m_nCols) return FALSE;
  if (high == -1) high = m_nRows - 1;
  if (high - low < 1) return FALSE;
  int lo = low, hi = high;
  const CString pivot = GetItemText((lo + hi) / 2, nCol);
  auto compare = [this, nCol, &pivot](int row) {
    return std::strcmp(GetItemText(row, nCol), pivot);
  };
  while (lo <= hi) {
    if (bAscending) {
      while (lo < high && compare(lo) < 0) ++lo;
      while (hi > low && compare(hi) > 0) --hi;
    } else {
      while (lo < high && compare(lo) > 0) ++lo;
      while (hi > low && compare(hi) < 0) --hi;
    }
    if (lo <= hi) {
      if (std::strcmp(GetItemText(lo, nCol), GetItemText(hi, nCol)) != 0) SwapRows(lo, hi);
      ++lo;
      --hi;
    }
  }
  if (low < hi) SortTextItems(nCol, bAscending, low, hi);
  if (lo < high) SortTextItems(nCol, bAscending, lo, high);
  return TRUE;
}

// The cells and the height of two rows trade places.
void CGridCtrl::SwapRows(int row1, int row2) {
  if (m_bVirtualMode) return;
  std::swap(m_RowData[row1], m_RowData[row2]);
  std::swap(m_arRowHeights[row1], m_arRowHeights[row2]);
  for (int row : {row1, row2}) {
    for (int col = 0; col < m_nCols; ++col) {
      if (CGridCellBase* pCell = m_RowData[row][col]) pCell->SetCoords(row, col);
    }
  }
}
