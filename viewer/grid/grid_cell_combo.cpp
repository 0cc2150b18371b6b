/*
 * Adapts the shared combo cell to the viewer: it leaves room for the drop button and gives access
 * to the edit field inside the combo.
 */
#include "viewer/grid/grid_cell_combo.h"

#include <algorithm>

#include "setup/controls/grid/grid_cell_list.h"
#include "viewer/grid/runtime_class.h"

namespace lyskor {

LYSKOR_IMPLEMENT_DYNCREATE(CGridCellCombo, ::CGridCellCombo::classCGridCellCombo)

CSize CGridCellCombo::GetCellExtent(CDC* pDC) {
  CSize size = CRevisedCell<::CGridCellCombo>::GetCellExtent(pDC);
  // The drop button is as wide as a vertical scroll bar, so the text keeps its full width beside
  // it.
  size.cx += ::GetSystemMetrics(SM_CXVSCROLL);
  size.cy = std::max<LONG>(size.cy, ::GetSystemMetrics(SM_CYHSCROLL));
  return size;
}

CWnd* CGridCellCombo::GetEditWnd() const {
  // The low two bits hold the combo's kind: 1 simple, 2 drop-down, 3 drop-down list. A list has no
  // edit field to return.
  if (!m_pEditWnd || (GetStyle() & 0x3u) == CBS_DROPDOWNLIST) return nullptr;
  return m_pEditWnd->GetDlgItem(IDC_GRID_COMBO_EDIT);
}

}  // namespace lyskor
