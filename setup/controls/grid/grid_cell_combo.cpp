/*
 * Opens a drop-down editor over a grid cell and draws the cell to match: with a button while it
 * could be edited, without its text while it is being edited. Edit creates the list window and
 * keeps it in m_pEditWnd, and EndEdit passes the request on to that window, which reports the
 * final text itself.
 */
#include "setup/controls/grid/grid_cell_combo.h"

#include "setup/controls/grid/grid_cell_list.h"
#include "setup/controls/grid/grid_ctrl.h"

IMPLEMENT_DYNCREATE(CGridCellCombo, CGridCell)

void CGridCellCombo::SetOptions(const CStringArray& options) {
  m_Strings.RemoveAll();
  for (INT_PTR i = 0; i < options.GetSize(); ++i) m_Strings.Add(options[i]);
}

BOOL CGridCellCombo::Edit(int nRow, int nCol, CRect rect, CPoint /*point*/, UINT nID, UINT nChar) {
  if (!m_pGrid) return FALSE;
  // Raised before the constructor runs, because that already shows the window, drops the list and
  // moves the focus. A failed creation takes it back.
  m_bEditing = TRUE;
  auto* pList = new CGridCellList(m_pGrid, rect, m_dwStyle, nID, nRow, nCol, GetTextColor(), GetBackColor(),
                                  m_Strings, GetText(), nChar);
  // The list deletes itself only if its window was made, so after a failed creation the object
  // still belongs to this method.
  if (!::IsWindow(pList->GetSafeHwnd())) {
    delete pList;
    m_bEditing = FALSE;
    return FALSE;
  }
  m_pEditWnd = pList;
  return TRUE;
}

void CGridCellCombo::EndEdit() {
  if (m_pEditWnd) static_cast<CGridCellList*>(m_pEditWnd)->EndEdit();
}

BOOL CGridCellCombo::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  CRect button;
  const int arrow = ::GetSystemMetrics(SM_CYHSCROLL);
  const BOOL withButton = m_pGrid && m_pGrid->IsCellEditable(nRow, nCol) && !IsEditing() &&
                          rect.Width() > arrow && rect.Height() > arrow;
  if (withButton) {
    button = CRect(rect.right - ::GetSystemMetrics(SM_CXVSCROLL), rect.top, rect.right, rect.top + arrow);
    rect.right = button.left;
  }
  // The editor lies over the cell; its text must not show through.
  const CString text = m_strText;
  if (IsEditing()) m_strText.Empty();
  const BOOL drawn = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  // Put back whether or not the base class drew, since the text was hidden only for that call.
  m_strText = text;
  if (drawn && withButton) pDC->DrawFrameControl(button, DFC_SCROLL, DFCS_SCROLLDOWN);
  return drawn;
}

CSize CGridCellCombo::GetCellExtent(CDC* pDC) {
  CSize size = CGridCell::GetCellExtent(pDC);
  // An auto-sized column that measured the text alone would leave the
  // button on its end ("ROOT" shown as "R...").
  if (m_pGrid && m_pGrid->IsEditable() && !IsReadOnly()) size.cx += ::GetSystemMetrics(SM_CXVSCROLL);
  return size;
}
