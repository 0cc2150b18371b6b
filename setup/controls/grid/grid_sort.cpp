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
  return SortRowsBy(nCol, bAscending, low, high, [](CGridCellBase* pCell1, CGridCellBase* pCell2) {
    const char* text1 = pCell1 && pCell1->GetText() ? pCell1->GetText() : "";
    const char* text2 = pCell2 && pCell2->GetText() ? pCell2->GetText() : "";
    return std::strcmp(text1, text2);
  });
}

BOOL CGridCtrl::SortRowsBy(int nCol, BOOL bAscending, int low, int high, const CellOrder& compare) {
  if (nCol < 0 || nCol >= m_nCols) return FALSE;
  if (high == -1) high = m_nRows - 1;
  if (high - low < 1) return FALSE;
  int lo = low, hi = high;
  // A copy: in virtual mode the middle row's cell object is refilled by
  // every later read.
  CGridCell pivot;
  if (CGridCellBase* pMiddle = GetCell((lo + hi) / 2, nCol)) pivot = *pMiddle;
  auto order = [&](int row) { return compare(GetCell(row, nCol), &pivot); };
  while (lo <= hi) {
    if (bAscending) {
      while (lo < high && order(lo) < 0) ++lo;
      while (hi > low && order(hi) > 0) --hi;
    } else {
      while (lo < high && order(lo) > 0) ++lo;
      while (hi > low && order(hi) < 0) --hi;
    }
    if (lo <= hi) {
      CGridCellBase* pLow = GetCell(lo, nCol);
      if (compare(pLow, GetCell(hi, nCol)) != 0) SwapRows(lo, hi);
      ++lo;
      --hi;
    }
  }
  if (low < hi) SortRowsBy(nCol, bAscending, low, hi, compare);
  if (lo < high) SortRowsBy(nCol, bAscending, lo, high, compare);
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
