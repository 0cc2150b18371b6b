// The start and end of in-place editing: opening a cell's editor, the
// editor's end-of-edit report, and walking on to the next cell with the
// key that ended the edit.
#include <cstring>

#include "setup/controls/grid/grid_ctrl.h"

void CGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT nChar) {
  HideTitleTip();
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol)) return;
  EnsureVisible(nRow, nCol);
  CRect rect;
  if (!IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, rect)) return;
  if (!ConfirmEditStart(nRow, nCol)) return;
  if (CGridCellBase* pCell = GetCell(nRow, nCol)) pCell->Edit(nRow, nCol, rect, point, IDC_GRID_INPLACE, nChar);
}

void CGridCtrl::NotifyEditEnded(int nRow, int nCol) {
  SendMessageToParent(nRow, nCol, static_cast<int>(LVN_ENDLABELEDIT));
}

void CGridCtrl::EndEditing() {
  if (CGridCellBase* pCell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col)) pCell->EndEdit();
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString str) {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  if (!pCell) return;
  LPCSTR old = pCell->GetText();
  if (std::strcmp(old ? old : "", str) != 0) {
    SetModified(TRUE, nRow, nCol);
    SetItemText(nRow, nCol, str);
  }
  pCell->OnEndEdit();
}

BOOL CGridCtrl::ValidateEdit(int nRow, int nCol, LPCSTR str) {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell ? pCell->ValidateEdit(str) : TRUE;
}

void CGridCtrl::OnCellEditEnded(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  if (!::IsWindow(m_hWnd)) return;
  const GridItem& item = reinterpret_cast<GridEditNotify*>(pNMHDR)->item;
  const UINT key = static_cast<UINT>(item.lParam);
  OnEndEditCell(item.row, item.col, item.strText);
  InvalidateCellRect(item.row, item.col);
  NotifyEditEnded(item.row, item.col);
  // Tab and the page and arrow keys walk on: the focus moves as the key
  // says and the next cell opens at once.
  if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
    SendMessage(WM_KEYDOWN, key, 0);
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), key);
  }
}
