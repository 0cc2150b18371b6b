// The framework's edit commands and their command UI.
#include "platform/ui/clipboard/clipboard.h"
#include "setup/controls/grid/grid_ctrl.h"

// Carries out the select-all command and sets, from the selection, the focus cell and the grid's
// flags, which edit commands are enabled.
void CGridCtrl::OnEditSelectAll() { SelectAllCells(); }

void CGridCtrl::OnUpdateEditSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnableSelection); }

void CGridCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI) {
  const GridCellRange range = GetSelectedCellRange();
  pCmdUI->Enable(IsValid(range) && !m_SelectedCellMap.empty());
}

void CGridCtrl::OnUpdateEditCut(CCmdUI* pCmdUI) {
  const GridCellRange range = GetSelectedCellRange();
  pCmdUI->Enable(m_bEditable && IsValid(range) && !m_SelectedCellMap.empty());
}

void CGridCtrl::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  // Pasting depends on the focus cell, not on the selection, and CF_TEXT is the one format that
  // counts.
  pCmdUI->Enable(IsCellEditable(m_idCurrentCell) && IsValid(m_idCurrentCell) &&
                 ::IsClipboardFormatAvailable(CF_TEXT));
}
