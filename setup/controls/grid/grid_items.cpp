// Cell access, item values, sizes, the modified marks and the default cells.
#include <numeric>

#include "setup/controls/grid/grid_ctrl.h"

BOOL CGridCtrl::IsValid(int nRow, int nCol) const {
  return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols;
}

BOOL CGridCtrl::IsValid(const GridCellRange& range) const {
  // Only the upper bounds are checked here; the rest is left to the range's own IsValid.
  return range.IsValid() && range.m_nMaxRow < m_nRows && range.m_nMaxCol < m_nCols;
}

// Null in virtual mode, where no cells are stored. The setters below go through here and so return
// FALSE in that mode, while the getters use GetCell and work in both.
CGridCellBase* CGridCtrl::StoredCell(int nRow, int nCol) const {
  if (m_bVirtualMode || !IsValid(nRow, nCol)) return nullptr;
  const auto& row = m_RowData[static_cast<size_t>(nRow)];
  // A row may hold fewer cells than m_nCols; the missing ones count as null.
  return static_cast<size_t>(nCol) < row.size() ? row[static_cast<size_t>(nCol)] : nullptr;
}

// In virtual mode the returned cell keeps its contents only until the next call, on any grid. Copy
// what is needed before asking for another cell.
CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) const {
  if (!IsValid(nRow, nCol)) return nullptr;
  return m_bVirtualMode ? VirtualCell(nRow, nCol) : StoredCell(nRow, nCol);
}

// One record and one cell (VirtualModeCell) serve every virtual-mode request
// of the process (GUI thread only), refilled per call.
CGridCellBase* CGridCtrl::VirtualCell(int nRow, int nCol) const {
  static GridEditNotify* s_pNotify = new GridEditNotify{};
  CGridCell* pCell = &VirtualModeCell();

  const BOOL fixedRow = nRow < m_nFixedRows;
  const BOOL fixedCol = nCol < m_nFixedCols;
  // The record starts with the defaults for this kind of cell, so whoever answers the request need
  // set only what differs.
  const CGridDefaultCell* pDefault = GetDefaultCell(fixedRow, fixedCol);
  GridItem& item = s_pNotify->item;
  // Clears what the last request left, its text included.
  item = GridItem{};
  item.row = nRow;
  item.col = nCol;
  item.mask = GCI_ALL;
  item.nFormat = pDefault->GetFormat();
  item.iImage = pDefault->GetImage();
  item.crBkClr = pDefault->GetBackColor();
  item.crFgClr = pDefault->GetTextColor();
  item.lParam = pDefault->GetData();
  item.lfFont = *pDefault->GetFont();
  item.nMargin = pDefault->GetMargin();
  // With no stored cell to hold the flag, the selection is known only from the map.
  UINT state = m_SelectedCellMap.count(SelectionKey(nRow, nCol)) ? GCS_SELECTED : 0;
  if (fixedRow) state |= GCS_FIXED | GCS_FIXEDROW;
  if (fixedCol) state |= GCS_FIXED | GCS_FIXEDCOL;
  if (GridCellId(nRow, nCol) == m_idCurrentCell) state |= GCS_FOCUSED;
  item.nState = state;

  // The callback comes first; the parent is asked only when none is set.
  if (m_pfnCallback) {
    m_pfnCallback(s_pNotify, m_lParam);
  } else {
    SendDisplayRequestToParent(s_pNotify);
  }

  // Grid and position are set again after the reset, then the answer is copied over field by
  // field.
  pCell->Reset();
  pCell->SetGrid(const_cast<CGridCtrl*>(this));
  pCell->SetCoords(nRow, nCol);
  pCell->SetState(item.nState);
  pCell->SetText(item.strText);
  pCell->SetData(item.lParam);
  pCell->SetFormat(item.nFormat);
  pCell->SetImage(item.iImage);
  pCell->SetTextColor(item.crFgClr);
  pCell->SetBackColor(item.crBkClr);
  pCell->SetFont(&item.lfFont);
  pCell->SetMargin(item.nMargin);
  return pCell;
}

CGridCell& CGridCtrl::VirtualModeCell() const {
  static CGridCell* s_pCell = new CGridCell;
  return *s_pCell;
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  if (!pCell || !pCell->GetText()) return CString();
  // A copy, since the cell's text may be replaced by the next GetCell call.
  return CString(pCell->GetText());
}

// Text, data and image changes mark the cell modified; format and colour changes do not.
BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCSTR str) {
  CGridCellBase* pCell = StoredCell(nRow, nCol);
  if (!pCell) return FALSE;
  pCell->SetText(str);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell ? static_cast<UINT>(pCell->GetState()) : 0;
}

// Replaces the whole state, so a caller that wants to keep the other flags must pass them too. The
// selection map is updated with the flag, and before the cell is looked up: in virtual mode the
// selection is recorded although the result is FALSE.
BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT state) {
  if (!IsValid(nRow, nCol)) return FALSE;
  const DWORD key = SelectionKey(nRow, nCol);
  if (state & GCS_SELECTED) {
    m_SelectedCellMap[key] = GridCellId(nRow, nCol);
  } else {
    m_SelectedCellMap.erase(key);
  }
  CGridCellBase* pCell = StoredCell(nRow, nCol);
  if (!pCell) return FALSE;
  pCell->SetState(state);
  return TRUE;
}

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell ? pCell->GetData() : 0;
}

BOOL CGridCtrl::SetItemData(int nRow, int nCol, LPARAM lParam) {
  CGridCellBase* pCell = StoredCell(nRow, nCol);
  if (!pCell) return FALSE;
  pCell->SetData(lParam);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

int CGridCtrl::GetItemImage(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  // -1 and not 0, as 0 is a usable image index.
  return pCell ? pCell->GetImage() : -1;
}

BOOL CGridCtrl::SetItemImage(int nRow, int nCol, int iImage) {
  CGridCellBase* pCell = StoredCell(nRow, nCol);
  if (!pCell) return FALSE;
  pCell->SetImage(iImage);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell ? static_cast<UINT>(pCell->GetFormat()) : 0;
}

BOOL CGridCtrl::SetItemFormat(int nRow, int nCol, UINT nFormat) {
  CGridCellBase* pCell = StoredCell(nRow, nCol);
  if (!pCell) return FALSE;
  pCell->SetFormat(nFormat);
  return TRUE;
}

BOOL CGridCtrl::SetCellBackColor(int nRow, int nCol, COLORREF cr) {
  CGridCellBase* pCell = StoredCell(nRow, nCol);
  if (!pCell) return FALSE;
  pCell->SetBackColor(cr);
  return TRUE;
}

BOOL CGridCtrl::SetCellTextColor(int nRow, int nCol, COLORREF cr) {
  CGridCellBase* pCell = StoredCell(nRow, nCol);
  if (!pCell) return FALSE;
  pCell->SetTextColor(cr);
  return TRUE;
}

COLORREF CGridCtrl::GetCellBackColor(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell ? pCell->GetBackColor() : CLR_DEFAULT;
}

COLORREF CGridCtrl::GetCellTextColor(int nRow, int nCol) const {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell ? pCell->GetTextColor() : CLR_DEFAULT;
}

// A cell that does not exist has state 0 and so counts as editable whenever the grid is.
BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const {
  return m_bEditable && !(GetItemState(nRow, nCol) & GCS_READONLY);
}

BOOL CGridCtrl::IsCellSelected(int nRow, int nCol) const {
  if (!m_bEnableSelection) return FALSE;
  // Asking the map directly spares a display request for each cell tested.
  if (m_bVirtualMode) return m_SelectedCellMap.count(SelectionKey(nRow, nCol)) != 0;
  return (GetItemState(nRow, nCol) & GCS_SELECTED) != 0;
}

// --- sizes ---

int CGridCtrl::GetRowHeight(int nRow) const {
  // Out of range gives -1, which a caller adding up sizes must not let into its sum.
  if (nRow < 0 || nRow >= m_nRows) return -1;
  return static_cast<int>(m_arRowHeights[static_cast<size_t>(nRow)]);
}

int CGridCtrl::GetColumnWidth(int nCol) const {
  if (nCol < 0 || nCol >= m_nCols) return -1;
  return static_cast<int>(m_arColWidths[static_cast<size_t>(nCol)]);
}

BOOL CGridCtrl::SetRowHeight(int nRow, int height) {
  // Zero is allowed and hides the row.
  if (nRow < 0 || nRow >= m_nRows || height < 0) return FALSE;
  m_arRowHeights[static_cast<size_t>(nRow)] = static_cast<UINT>(height);
  // The total height has changed, so the scroll bars are worked out anew.
  ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int width) {
  if (nCol < 0 || nCol >= m_nCols || width < 0) return FALSE;
  m_arColWidths[static_cast<size_t>(nCol)] = static_cast<UINT>(width);
  ResetScrollBars();
  return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const {
  int height = 0;
  for (int row = 0; row < m_nFixedRows; ++row) height += GetRowHeight(row);
  return height;
}

int CGridCtrl::GetFixedColumnWidth() const {
  int width = 0;
  for (int col = 0; col < m_nFixedCols; ++col) width += GetColumnWidth(col);
  return width;
}

long CGridCtrl::GetTotalHeight() const {
  // Covers all rows, fixed ones included. The 0L makes the sum run in long.
  return static_cast<long>(std::accumulate(m_arRowHeights.begin(), m_arRowHeights.end(), 0L));
}

long CGridCtrl::GetTotalWidth() const {
  return static_cast<long>(std::accumulate(m_arColWidths.begin(), m_arColWidths.end(), 0L));
}

// --- modified marks ---

void CGridCtrl::SetModified(BOOL bModified, int nRow, int nCol) {
  // A change in the sorted column may break its order, so the grid no longer counts as sorted. A
  // negative column stands for the whole grid and does the same.
  if (nCol < 0 || nCol == m_nSortColumn) SetSortColumn(-1);
  // Unless heading cells are marked, row 0 and column 0 are left out: a change at 5, 0 then sets
  // only the flag of the grid.
  const int firstMarked = m_bMarkHeadingCells ? 0 : 1;
  if (nRow >= firstMarked && nCol >= firstMarked) {
    if (bModified) {
      SetItemState(nRow, nCol, GetItemState(nRow, nCol) | GCS_MODIFIED);
      m_bModified = TRUE;
    } else {
      // The grid's own flag stays set, since other cells may still be modified.
      SetItemState(nRow, nCol, GetItemState(nRow, nCol) & ~GCS_MODIFIED);
    }
  } else {
    m_bModified = bModified;
  }
  // A grid that is not modified has no modified cells, so clearing its flag, as with FALSE, -1,
  // -1, takes the mark off every stored cell.
  if (!m_bModified) {
    for (int row = 0; row < m_nRows; ++row) {
      for (int col = 0; col < m_nCols; ++col) {
        if (CGridCellBase* pCell = StoredCell(row, col)) pCell->SetState(pCell->GetState() & ~GCS_MODIFIED);
      }
    }
  }
}

BOOL CGridCtrl::GetModified(int nRow, int nCol) const {
  // Either index below zero asks about the grid as a whole.
  if (nRow >= 0 && nCol >= 0) return (GetItemState(nRow, nCol) & GCS_MODIFIED) != 0;
  return m_bModified;
}

// --- default cells ---

CGridDefaultCell* CGridCtrl::GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const {
  const CGridDefaultCell* pCell = &m_cellDefault;
  // The corner is tested first, as it is both a fixed row and a fixed column.
  if (bFixedRow && bFixedCol) {
    pCell = &m_cellFixedRowColDef;
  } else if (bFixedRow) {
    pCell = &m_cellFixedRowDef;
  } else if (bFixedCol) {
    pCell = &m_cellFixedColDef;
  }
  return const_cast<CGridDefaultCell*>(pCell);
}

void CGridCtrl::ResetDefaultCells() {
  for (CGridDefaultCell* pCell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
    pCell->SetGrid(this);
    pCell->SetTextColor(m_crWindowText);
    // Only the data default gets the window colour; the three heading defaults share the face
    // colour.
    pCell->SetBackColor(pCell == &m_cellDefault ? m_crWindowColour : m_cr3DFace);
  }
}

// --- sort column ---

void CGridCtrl::SetSortColumn(int nCol) {
  // The old and the new heading cell are both marked for repainting. Painting comes later, so both
  // are drawn with the new sort column; -1 means none.
  if (m_nSortColumn >= 0) InvalidateCellRect(0, m_nSortColumn);
  m_nSortColumn = nCol;
  if (nCol >= 0) InvalidateCellRect(0, nCol);
}
