// Committing edits and guarded text changes: the editor's end, clearing
// the selected cells, pasting, and select all.
#include <cstring>

#include "viewer/grid/grid_ctrl.h"

namespace lyskor {

BOOL CGridCtrl::ConfirmEditStart(int nRow, int nCol) {
  return SendMessageToParent(nRow, nCol, static_cast<int>(LVN_BEGINLABELEDIT)) >= 0;
}

// OnEndEditCell announces a committed change itself.
void CGridCtrl::NotifyEditEnded(int /*nRow*/, int /*nCol*/) {}

// The new text goes into the cell before anyone is asked, so the parent's handler finds it there
// when LVN_ENDLABELEDIT arrives. A text the cell refuses is never announced, because the second
// condition is then skipped.
void CGridCtrl::CommitText(int nRow, int nCol, LPCSTR szText) {
  CGridCellBase* pCell = StoredCell(nRow, nCol);
  if (!pCell || !szText) return;
  // A copy rather than the cell's pointer, since SetText may replace the buffer behind it and the
  // old text is needed for the way back.
  const CString old = pCell->GetText() ? pCell->GetText() : "";
  if (std::strcmp(old, szText) == 0) return;
  pCell->SetText(szText);
  if (ValidateEdit(nRow, nCol, szText) &&
      SendMessageToParent(nRow, nCol, static_cast<int>(LVN_ENDLABELEDIT)) >= 0) {
    SetModified(TRUE, nRow, nCol);
    RedrawCell(nRow, nCol);
  } else {
    pCell->SetText(old);
  }
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString str) {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  if (!pCell) return;
  CommitText(nRow, nCol, str);
  pCell->OnEndEdit();
}

// The parent can refuse twice: here, before anything is touched, and again in CommitText, which
// then restores the old text. The comparison with the old text happens only in CommitText, so
// LVN_BEGINLABELEDIT is sent even for a text that changes nothing.
void CGridCtrl::ChangeCellText(int nRow, int nCol, LPCSTR str) {
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol)) return;
  if (SendMessageToParent(nRow, nCol, static_cast<int>(LVN_BEGINLABELEDIT)) < 0) return;
  CommitText(nRow, nCol, str);
}

void CGridCtrl::ClearSelectedCells() {
  if (!IsEditable()) return;
  const auto selected = m_SelectedCellMap;  // a parent may change the selection
  for (const auto& [key, cell] : selected) ChangeCellText(cell.row, cell.col, "");
}

// --- the clipboard and select all ---

void CGridCtrl::PasteCellText(int nRow, int nCol, LPCSTR szText) {
  ChangeCellText(nRow, nCol, szText);
  // Clears the selected bit and keeps the other state bits, also when the text was refused.
  SetItemState(nRow, nCol, GetItemState(nRow, nCol) & ~GCS_SELECTED);
}

BOOL CGridCtrl::PasteClipboardText(GridCellId cell, COleDataObject* pDataObject) {
  return PasteClipboardText(cell, pDataObject, FALSE);
}

BOOL CGridCtrl::PasteClipboardText(GridCellId cell, COleDataObject* pDataObject, BOOL bSelectPasted) {
  GridCellRange pasted;
  // When nothing could be pasted, the selection and focus stay untouched.
  if (!PasteFields(cell, pDataObject, &pasted)) return FALSE;
  if (bSelectPasted) {
    SetSelectedRange(pasted, TRUE);
  } else {
    ResetSelectedRange();
    Refresh();
  }
  return TRUE;
}

void CGridCtrl::OnEditPaste() {
  if (!IsEditable()) return;
  const GridCellRange selected = GetSelectedCellRange();
  GridCellId cell = IsValid(selected) ? selected.GetTopLeft() : m_idCurrentCell;
  if (!IsValid(cell)) cell = GetFirstScrollCell();
  CGridCellBase* pCell = GetCell(cell.row, cell.col);
  if (pCell && pCell->IsEditing()) {
    // The open editor pastes at its own caret. An edit window that is NULL or no CEdit fails the
    // cast, and the paste then goes to the cell below.
    if (auto* pEdit = dynamic_cast<CEdit*>(pCell->GetEditWnd())) {
      pEdit->SendMessage(WM_PASTE);
      return;
    }
  }
  COleDataObject clipboard;
  if (clipboard.AttachClipboard()) PasteClipboardText(cell, &clipboard, TRUE);
}

void CGridCtrl::OnEditSelectAll() {
  SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, static_cast<int>(LVN_ITEMCHANGING));
  SelectAllCells();
  SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, static_cast<int>(LVN_ITEMCHANGED));
}

}  // namespace lyskor
