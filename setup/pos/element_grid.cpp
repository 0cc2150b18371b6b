// The user-table editor's element rows: the forms of a row by its place in
// the tree.
#include "setup/pos/element_grid.h"

#include "setup/controls/grid/grid_cell_combo.h"

namespace {
constexpr char kRoot[] = "ROOT";
constexpr char kSub[] = "SUB";
}  // namespace

void CElementGrid::UpdateParentData(BOOL bSaveAndValidate) {
  CWnd* pParent = GetParent();
  // A parent that is not a CDialog is left alone, so the grid also works outside a dialog.
  if (pParent && pParent->IsKindOf(RUNTIME_CLASS(CDialog))) static_cast<CDialog*>(pParent)->UpdateData(bSaveAndValidate);
}

BOOL CElementGrid::AppendElementRow() {
  if (!::IsWindow(m_hWnd)) return FALSE;
  // Takes in what the dialog's controls hold first; otherwise the UpdateData(FALSE) calls below
  // would write older member values over it.
  UpdateParentData(TRUE);
  SetRowCount(m_nRows + 1);
  UpdateParentData(FALSE);
  const int row = m_nRows - 1;
  // Row 0 is the heading, so this is the first element. It gets no combo, as no root above it
  // could hold a SUB.
  if (row == 1) {
    SetItemText(row, 0, kRoot);
  } else {
    SetElementRowCells(row, 0);
  }
  SetReadOnly(row, 2, TRUE);
  SetItemText(row, 3, "TEXT");
  SetReadOnly(row, 3, TRUE);
  UpdateParentData(FALSE);
  return TRUE;
}

void CElementGrid::SetElementRowCells(int nRow, int nCol) {
  SetCellType(nRow, nCol, RUNTIME_CLASS(CGridCell));
  if (::IsWindow(m_hWnd)) Invalidate();
  // The cast below does not check the cell's class, so it must not be reached when the change to a
  // combo is refused.
  if (!SetCellType(nRow, nCol, RUNTIME_CLASS(CGridCellCombo))) return;
  auto* pCombo = static_cast<CGridCellCombo*>(GetCell(nRow, nCol));
  pCombo->SetText(kRoot);
  CStringArray options;
  options.Add(kRoot);
  options.Add(kSub);
  pCombo->SetOptions(options);
  pCombo->SetStyle(CBS_DROPDOWNLIST);
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CElementGrid::SetReadOnly(int nRow, int nCol, BOOL bReadOnly) {
  const UINT state = GetItemState(nRow, nCol);
  SetItemState(nRow, nCol, bReadOnly ? (state | GCS_READONLY) : (state & ~GCS_READONLY));
}

void CElementGrid::EmptyCells(int nRow, std::initializer_list<int> columns) {
  for (int col : columns) SetItemText(nRow, col, "");
}

void CElementGrid::SetElementForm(int nRow, ElementForm form) {
  const bool root = form != ElementForm::SubText;
  // A root is named in column 1 and a sub in column 2, so just one of the two can be edited.
  // Column 4 is locked only for a table.
  SetReadOnly(nRow, 1, !root);
  SetReadOnly(nRow, 2, root);
  SetItemText(nRow, 3, form == ElementForm::RootTable ? "TABLE" : "TEXT");
  SetReadOnly(nRow, 4, form == ElementForm::RootTable);
}

void CElementGrid::UpdateRootRow(int nRow) {
  // The row before is read and rewritten below, so the heading, row 0, is refused.
  if (nRow < 1 || nRow >= m_nRows) return;
  const CString before = GetItemText(nRow - 1, 0);
  auto rootRow = [this, nRow](ElementForm form) {
    SetElementForm(nRow, form);
    EmptyCells(nRow, {1, 2, 4});
  };
  if (nRow == m_nRows - 1) {
    if (before == kRoot) {
      SetElementForm(nRow - 1, ElementForm::RootText);
      EmptyCells(nRow - 1, {2});
    }
    rootRow(ElementForm::RootText);
  } else if (nRow >= 2) {
    // Row 1 with rows below it does not get here and stays as it is, since the row before it is
    // the heading. Kinds other than ROOT and SUB around the row leave both rows unchanged.
    const CString after = GetItemText(nRow + 1, 0);
    const bool afterRoot = after == kRoot, afterSub = after == kSub;
    if (before == kRoot && (afterRoot || afterSub)) {
      SetElementForm(nRow - 1, ElementForm::RootText);
      EmptyCells(nRow - 1, {2});
      // The row after decides: in ROOT, ROOT, SUB with row 2 edited, row 2 becomes a TABLE; with
      // ROOT after it, a TEXT.
      rootRow(afterRoot ? ElementForm::RootText : ElementForm::RootTable);
    } else if (before == kSub && (afterRoot || afterSub)) {
      SetElementForm(nRow - 1, ElementForm::SubText);
      EmptyCells(nRow - 1, {1});
      rootRow(afterRoot ? ElementForm::RootText : ElementForm::RootTable);
    }
  }
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CElementGrid::UpdateChildRow(int nRow) {
  if (nRow < 1 || nRow >= m_nRows) return;
  const CString before = GetItemText(nRow - 1, 0);
  auto subRow = [this, nRow] {
    SetElementForm(nRow, ElementForm::SubText);
    EmptyCells(nRow, {1, 2, 4});
  };
  if (nRow == m_nRows - 1) {
    if (before == kRoot) {
      // The root before now has a sub, so it becomes a table and its own length is emptied and
      // locked.
      SetElementForm(nRow - 1, ElementForm::RootTable);
      EmptyCells(nRow - 1, {2, 4});
    }
    subRow();
  } else if (nRow >= 2) {
    const CString after = GetItemText(nRow + 1, 0);
    const bool afterKnown = after == kRoot || after == kSub;
    if (before == kRoot && afterKnown) {
      SetElementForm(nRow - 1, ElementForm::RootTable);
      EmptyCells(nRow - 1, {2, 4});
      subRow();
    } else if (before == kSub && after == kRoot) {
      // The row before is a sub already and keeps its texts.
      subRow();
    } else if (before == kSub && after == kSub) {
      SetElementForm(nRow - 1, ElementForm::SubText);
      EmptyCells(nRow - 1, {1, 4});
      subRow();
    }
  }
  if (::IsWindow(m_hWnd)) Invalidate();
}
