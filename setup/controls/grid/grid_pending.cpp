// Operations that the mouse and the keyboard reach but whose work belongs
// to the clipboard, dragging, sorting and title-tip facilities. Until
// those are in place they do no more than is written here; each stays
// virtual so that a grid family may supply its own.
#include "setup/controls/grid/grid_ctrl.h"

void CGridCtrl::OnEditCut() {}

void CGridCtrl::OnEditCopy() {}

void CGridCtrl::OnEditPaste() {}

void CGridCtrl::OnBeginDrag() {}

// Keeps the sort column and direction, so that heading clicks toggle;
// the rows themselves are not yet reordered.
BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending) {
  if (nCol < 0 || nCol >= m_nCols) return FALSE;
  SetSortColumn(nCol);
  m_bAscending = bAscending;
  return FALSE;
}

void CGridCtrl::ShowTitleTip(const GridCellId& /*cell*/) {}

void CGridCtrl::HideTitleTip() {}
