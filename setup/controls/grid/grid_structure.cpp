// Rows, columns, fixed counts and the cell objects in their slots.
#include <new>

#include "setup/controls/grid/grid_ctrl.h"

// Returns null when no usable default class is set, and callers store that null as an empty slot.
// The fixed flags follow the fixed counts at the time of the call, so later changes of the counts
// must update the cells themselves.
CGridCellBase* CGridCtrl::CreateCell(int nRow, int nCol) {
  if (!m_pRtcDefault || !m_pRtcDefault->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return nullptr;
  auto* pCell = static_cast<CGridCellBase*>(m_pRtcDefault->CreateObject());
  if (!pCell) return nullptr;
  pCell->SetGrid(this);
  pCell->SetCoords(nRow, nCol);
  if (nRow > 0) {
    // The row above must already be stored in its slot, which is why rows are filled from the top
    // down.
    if (CGridCellBase* pAbove = StoredCell(nRow - 1, nCol)) pCell->SetFormat(pAbove->GetFormat());
  }
  DWORD state = pCell->GetState();
  if (nCol < m_nFixedCols) state |= GCS_FIXED | GCS_FIXEDCOL;
  if (nRow < m_nFixedRows) state |= GCS_FIXED | GCS_FIXEDROW;
  pCell->SetState(state);
  return pCell;
}

void CGridCtrl::DestroyCell(int nRow, int nCol) {
  // The state is cleared while the cell object still exists. In virtual mode there is no object,
  // and this is all there is to do.
  SetItemState(nRow, nCol, 0);
  if (m_bVirtualMode) return;
  std::vector<CGridCellBase*>& row = m_RowData[static_cast<size_t>(nRow)];
  delete row[static_cast<size_t>(nCol)];
  row[static_cast<size_t>(nCol)] = nullptr;
}

// Applies to cells created from now on; existing cells keep their class.
BOOL CGridCtrl::SetDefaultCellType(CRuntimeClass* pRuntimeClass) {
  if (!pRuntimeClass || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  m_pRtcDefault = pRuntimeClass;
  return TRUE;
}

BOOL CGridCtrl::SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass) {
  if (m_bVirtualMode || !IsValid(nRow, nCol) || !pRuntimeClass ||
      !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) {
    return FALSE;
  }
  CGridCellBase* pOld = StoredCell(nRow, nCol);
  // An empty slot has no contents to carry over to the new object.
  if (!pOld) return FALSE;
  auto* pNew = static_cast<CGridCellBase*>(pRuntimeClass->CreateObject());
  // The old cell is deleted only after the new one exists, so a failure here leaves the grid as it
  // was.
  if (!pNew) return FALSE;
  *pNew = *pOld;
  // Set after the assignment, so the address is right whatever the assignment carried over.
  pNew->SetCoords(nRow, nCol);
  delete pOld;
  m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] = pNew;
  return TRUE;
}

// --- rows ---

BOOL CGridCtrl::AddRowCells(int nRow) {
  std::vector<CGridCellBase*> cells;
  try {
    // All the memory for the row is reserved before anything is added, so a failure in this block
    // leaves m_RowData with its old rows.
    m_RowData.reserve(static_cast<size_t>(nRow) + 1);
    cells.reserve(static_cast<size_t>(m_nCols));
    m_RowData.emplace_back();
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // The row is in place (empty) so that CreateCell sees the row above.
  std::vector<CGridCellBase*>& row = m_RowData.back();
  // Hands the reserved buffer to the row in place. The push_back calls below then need no memory,
  // and a finished cell cannot be lost between its creation and its slot.
  row.swap(cells);
  try {
    for (int col = 0; col < m_nCols; ++col) row.push_back(CreateCell(nRow, col));
  } catch (const std::bad_alloc&) {
    // The row owns its cells through plain pointers, so they are deleted by hand before the row is
    // removed.
    for (CGridCellBase* pCell : row) delete pCell;
    m_RowData.pop_back();
    return FALSE;
  }
  return TRUE;
}

// Empty slots are skipped. In virtual mode, or for a row that is not stored, only the item states
// are cleared.
void CGridCtrl::DestroyRowCells(int nRow) {
  if (!m_bVirtualMode && static_cast<size_t>(nRow) < m_RowData.size()) {
    for (int col = 0; col < m_nCols; ++col) {
      if (m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(col)]) DestroyCell(nRow, col);
    }
  } else {
    for (int col = 0; col < m_nCols; ++col) SetItemState(nRow, col, 0);
  }
}

BOOL CGridCtrl::SetRowCount(int nRows) {
  if (nRows == m_nRows) return TRUE;
  if (nRows < 0) return FALSE;
  m_idTopLeftCell = GridCellId();
  // The fixed rows can never outnumber the rows: cutting a grid with 2 fixed rows to 1 row leaves
  // 1 fixed row.
  if (m_nFixedRows > nRows) m_nFixedRows = nRows;
  // Done while the old rows still exist, so the cell losing the focus is still valid, gives up its
  // flag and is reported to the parent.
  if (m_idCurrentCell.row >= nRows) SetFocusCell(-1, -1);

  const int oldRows = m_nRows;
  BOOL ok = TRUE;
  if (nRows < oldRows) {
    // The cells go before the vector shrinks, because dropping a row's pointers would not delete
    // the objects.
    for (int row = nRows; row < oldRows; ++row) DestroyRowCells(row);
    if (!m_bVirtualMode) m_RowData.resize(static_cast<size_t>(nRows));
    m_arRowHeights.resize(static_cast<size_t>(nRows));
    m_nRows = nRows;
  } else {
    try {
      // With this room reserved, push_back below cannot fail after a row's cells were made, and
      // the heights stay in step with the rows.
      m_arRowHeights.reserve(static_cast<size_t>(nRows));
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
    // Rows are added one by one: each new row's cells copy the format of
    // the row above, and a failure keeps the rows made so far.
    for (int row = oldRows; row < nRows && ok; ++row) {
      if (!m_bVirtualMode) ok = AddRowCells(row);
      if (ok) {
        m_arRowHeights.push_back(static_cast<UINT>(m_cellDefault.GetHeight()));
        // The count grows with each finished row: going from 10 to 15 rows with a failure at row
        // index 12 leaves 12 rows and returns FALSE.
        m_nRows = row + 1;
      }
    }
  }
  SetModified();
  ResetScrollBars();
  Refresh();
  return ok;
}

BOOL CGridCtrl::DeleteRow(int nRow) {
  if (nRow < 0 || nRow >= m_nRows) return FALSE;
  // Selected cells are remembered by row number, and those numbers would name other rows once this
  // one is gone.
  ResetSelectedRange();
  DestroyRowCells(nRow);
  if (!m_bVirtualMode) m_RowData.erase(m_RowData.begin() + nRow);
  m_arRowHeights.erase(m_arRowHeights.begin() + nRow);
  m_nRows--;
  // Deleting one of 2 fixed rows leaves 1; otherwise the first free row would move up into the
  // fixed area.
  if (nRow < m_nFixedRows) m_nFixedRows--;
  if (nRow == m_idCurrentCell.row) {
    m_idCurrentCell = GridCellId();
  } else if (nRow < m_idCurrentCell.row) {
    m_idCurrentCell.row--;
  }
  m_idTopLeftCell = GridCellId();
  ResetScrollBars();
  SetModified();
  return TRUE;
}

// --- columns ---

BOOL CGridCtrl::AddColumnCells(int nCol) {
  if (m_bVirtualMode) return TRUE;
  try {
    // Every row gets its room before any row grows, so the step below cannot fail halfway and
    // leave rows of different lengths.
    for (auto& row : m_RowData) row.reserve(static_cast<size_t>(nCol) + 1);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // Every row first gets an empty slot. If a cell cannot be made, the last slot of each row is
  // then either a new cell or null, and the clean-up can treat all rows alike.
  for (size_t row = 0; row < m_RowData.size(); ++row) m_RowData[row].push_back(nullptr);
  try {
    for (int row = 0; row < m_nRows; ++row) {
      m_RowData[static_cast<size_t>(row)][static_cast<size_t>(nCol)] = CreateCell(row, nCol);
    }
  } catch (const std::bad_alloc&) {
    for (auto& row : m_RowData) {
      delete row.back();
      row.pop_back();
    }
    return FALSE;
  }
  return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int nCols) {
  if (nCols == m_nCols) return TRUE;
  if (nCols < 0) return FALSE;
  m_idTopLeftCell = GridCellId();
  if (m_nFixedCols > nCols) m_nFixedCols = nCols;
  if (m_idCurrentCell.col >= nCols) SetFocusCell(-1, -1);

  const int oldCols = m_nCols;
  BOOL ok = TRUE;
  if (nCols < oldCols) {
    for (int row = 0; row < m_nRows; ++row) {
      for (int col = nCols; col < oldCols; ++col) {
        // In virtual mode no object is stored, but DestroyCell still clears the state.
        if (m_bVirtualMode || StoredCell(row, col)) DestroyCell(row, col);
      }
      if (!m_bVirtualMode) m_RowData[static_cast<size_t>(row)].resize(static_cast<size_t>(nCols));
    }
    m_arColWidths.resize(static_cast<size_t>(nCols));
    m_nCols = nCols;
  } else {
    try {
      m_arColWidths.reserve(static_cast<size_t>(nCols));
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
    for (int col = oldCols; col < nCols && ok; ++col) {
      m_nCols = col + 1;  // CreateCell checks the slot's address against the count
      ok = AddColumnCells(col);
      if (ok) {
        m_arColWidths.push_back(static_cast<UINT>(m_cellFixedColDef.GetWidth()));
      } else {
        // Takes back the early increase, so the count again matches the columns that are complete.
        m_nCols = col;
      }
    }
  }
  SetModified();
  ResetScrollBars();
  Refresh();
  return ok;
}

// --- fixed counts ---

namespace {

// A cell's state once its row (column, `lineFlag`) is made fixed or not: a
// cell that also lies in a fixed column (row) stays fixed.
UINT LineFixedState(UINT state, BOOL bFixed, UINT lineFlag, bool bInOtherFixedLine) {
  if (bFixed) return state | GCS_FIXED | lineFlag;
  // Freeing row 0 when column 0 is fixed: cell (0, 0) loses GCS_FIXEDROW but keeps GCS_FIXED and
  // GCS_FIXEDCOL, while cell (0, 1) loses GCS_FIXED as well.
  if (bInOtherFixedLine) return state & ~lineFlag;
  return state & ~(GCS_FIXED | lineFlag);
}

}  // namespace

// Both colours go back to the default, so colours set on the cell earlier are lost when its line
// becomes fixed or free.
void CGridCtrl::SetFixedCellState(int nRow, int nCol, UINT state) {
  SetItemState(nRow, nCol, state);
  SetCellBackColor(nRow, nCol, CLR_DEFAULT);
  SetCellTextColor(nRow, nCol, CLR_DEFAULT);
}

void CGridCtrl::SetRowFixedState(int nRow, BOOL bFixed) {
  for (int col = 0; col < m_nCols; ++col) {
    SetFixedCellState(nRow, col, LineFixedState(GetItemState(nRow, col), bFixed, GCS_FIXEDROW, col < m_nFixedCols));
  }
}

void CGridCtrl::SetColumnFixedState(int nCol, BOOL bFixed) {
  for (int row = 0; row < m_nRows; ++row) {
    SetFixedCellState(row, nCol, LineFixedState(GetItemState(row, nCol), bFixed, GCS_FIXEDCOL, row < m_nFixedRows));
  }
}

BOOL CGridCtrl::SetFixedRowCount(int nFixedRows) {
  if (nFixedRows == m_nFixedRows) return TRUE;
  if (nFixedRows < 0) return FALSE;
  ResetSelectedRange();
  m_idTopLeftCell = GridCellId();
  // Rows added here are created under the old fixed count, so they start as free rows and are
  // marked by the second loop below.
  if (nFixedRows > m_nRows && !SetRowCount(nFixedRows)) return FALSE;
  if (m_idCurrentCell.row < nFixedRows) SetFocusCell(-1, -1);
  if (!m_bVirtualMode) {
    // At most one of the two loops runs. Going from 3 to 1 frees rows 1 and 2; going from 1 to 3
    // fixes rows 1 and 2.
    for (int row = nFixedRows; row < m_nFixedRows; ++row) SetRowFixedState(row, FALSE);
    for (int row = m_nFixedRows; row < nFixedRows; ++row) SetRowFixedState(row, TRUE);
  }
  // Stored after the loops, which need the old count as their bound.
  m_nFixedRows = nFixedRows;
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols) {
  if (nFixedCols == m_nFixedCols) return TRUE;
  if (nFixedCols < 0) return FALSE;
  m_idTopLeftCell = GridCellId();
  if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols)) return FALSE;
  if (m_idCurrentCell.col < nFixedCols) SetFocusCell(-1, -1);
  ResetSelectedRange();
  if (!m_bVirtualMode) {
    // A cell that also lies in a fixed row keeps GCS_FIXED, so the fixed row count must be up to
    // date here.
    for (int col = nFixedCols; col < m_nFixedCols; ++col) SetColumnFixedState(col, FALSE);
    for (int col = m_nFixedCols; col < nFixedCols; ++col) SetColumnFixedState(col, TRUE);
  }
  m_nFixedCols = nFixedCols;
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::DeleteAllItems() {
  ResetSelectedRange();
  m_arColWidths.clear();
  m_arRowHeights.clear();
  if (!m_bVirtualMode) {
    for (int row = 0; row < static_cast<int>(m_RowData.size()); ++row) {
      for (int col = 0; col < static_cast<int>(m_RowData[static_cast<size_t>(row)].size()); ++col) {
        if (m_RowData[static_cast<size_t>(row)][static_cast<size_t>(col)]) DestroyCell(row, col);
      }
    }
  }
  m_RowData.clear();
  // Needed when selection is disabled, since ResetSelectedRange then leaves the map untouched.
  m_SelectedCellMap.clear();
  // The counts fall to 0 only after the cells are destroyed, as DestroyCell works on them by row
  // and column.
  m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
  m_idCurrentCell = GridCellId();
  m_idTopLeftCell = GridCellId();
  ResetScrollBars();
  SetModified();
  return TRUE;
}

void CGridCtrl::SetVirtualMode(BOOL bVirtual) {
  // Must run before the flag changes: with the flag already set, the loop deleting the cell
  // objects would be skipped and the objects would leak. The grid is emptied even if the mode
  // stays the same.
  DeleteAllItems();
  m_bVirtualMode = bVirtual;
  // Sorting could do nothing here, as SwapRows returns at once in virtual mode. Leaving the mode
  // does not turn these settings on again.
  if (m_bVirtualMode) {
    SetEditable(FALSE);
    SetHeaderSort(FALSE);
    SetAutoSizeStyle(GRID_AUTOSIZE_HEADER);
    SetFixedColumnSelection(FALSE);
    SetFixedRowSelection(FALSE);
  }
}
