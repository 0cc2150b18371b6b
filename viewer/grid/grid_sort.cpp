// Sorting the data rows with a stored or given order of cells.
#include <cstdlib>
#include <cstring>

#include "viewer/grid/grid_ctrl.h"

namespace lyskor {

BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending) { return SortItems(nCol, bAscending, 0); }

BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending, LPARAM data) {
  // An order is always found here, so the NULL test in the next overload concerns direct callers.
  return SortItems(m_pfnCompare ? m_pfnCompare : &pfnCellTextCompare, nCol, bAscending, data);
}

BOOL CGridCtrl::SortItems(GridCompareFunc pfnCompare, int nCol, BOOL bAscending, LPARAM data) {
  SetSortColumn(nCol);
  SetSortAscending(bAscending);
  // An editor is opened for a fixed row and column, so it has to end before the rows move. Column
  // and direction are stored by then, even if the sort is refused.
  EndEditing();
  if (!pfnCompare) return FALSE;
  return SortRowsBy(nCol, bAscending, m_nFixedRows, -1, [pfnCompare, data](CGridCellBase* pCell1, CGridCellBase* pCell2) {
    return pfnCompare(pCell1, pCell2, data);
  });
}

int CGridCtrl::pfnCellTextCompare(CGridCellBase* pCell1, CGridCellBase* pCell2, LPARAM /*data*/) {
  if (!pCell1 || !pCell2) return 0;
  const char* text1 = pCell1->GetText() ? pCell1->GetText() : "";
  const char* text2 = pCell2->GetText() ? pCell2->GetText() : "";
  // Digits compare as characters: "10" comes before "9".
  return std::strcmp(text1, text2);
}

int CGridCtrl::pfnCellNumericCompare(CGridCellBase* pCell1, CGridCellBase* pCell2, LPARAM /*data*/) {
  if (!pCell1 || !pCell2) return 0;
  const long value1 = std::atol(pCell1->GetText() ? pCell1->GetText() : "");
  const long value2 = std::atol(pCell2->GetText() ? pCell2->GetText() : "");
  // Here "10" comes after "9". Comparing instead of subtracting avoids an overflow for values far
  // apart.
  return value1 < value2 ? -1 : value1 > value2 ? 1 : 0;
}

}  // namespace lyskor
