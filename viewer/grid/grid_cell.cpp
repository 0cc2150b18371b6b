/*
 * Gives the viewer's grid cell its own editor while leaving drawing, measuring and the start of an
 * edit to CRevisedCell. Edit passes a first call to the base, and MakeEditor supplies the window.
 */
#include "viewer/grid/grid_cell.h"

#include "setup/controls/grid/grid_ctrl.h"
#include "viewer/grid/grid_cell_edit.h"
#include "viewer/grid/runtime_class.h"

namespace lyskor {

LYSKOR_IMPLEMENT_DYNCREATE(CGridCell, ::CGridCell::classCGridCell)

BOOL CGridCell::Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) {
  // m_bEditing can be set while m_pEditWnd is null; the character is then dropped, but the edit
  // still counts as under way.
  if (m_bEditing) {
    if (m_pEditWnd) m_pEditWnd->SendMessage(WM_CHAR, nChar, 0);
    return TRUE;
  }
  return CRevisedCell<::CGridCell>::Edit(nRow, nCol, rect, point, nID, nChar);
}

CWnd* CGridCell::MakeEditor(const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, UINT nChar) {
  // The editor starts from the cell's present text and also receives the character that opened it.
  return new CGridCellEdit(m_pGrid, rect, dwStyle, nID, nRow, nCol, GetText(), nChar);
}

}  // namespace lyskor
