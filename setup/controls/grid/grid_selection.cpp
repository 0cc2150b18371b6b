// The focus cell, the selected range and the start and end of in-place
// editing.
#include <algorithm>
#include <cstring>

#include "setup/controls/grid/grid_ctrl.h"

GridCellId CGridCtrl::SetFocusCell(GridCellId cell) {
  if (cell == m_idCurrentCell) return m_idCurrentCell;
  if (cell.row != -1 && cell.row < m_nFixedRows) cell.row = m_nFixedRows;
  if (cell.col != -1 && cell.col < m_nFixedCols) cell.col = m_nFixedCols;
  // A move into the fixed area that lands on the focus cell moves nothing.
  if (cell == m_idCurrentCell) return m_idCurrentCell;
  const GridCellId old = m_idCurrentCell;
  m_idCurrentCell = cell;

  auto redrawHeadings = [this](const GridCellId& at, const GridCellId& other) {
    if (!m_bTrackFocusCell) return;
    if (at.col != other.col) {
      for (int row = 0; row < m_nFixedRows; ++row) RedrawCell(row, at.col);
    }
    if (at.row != other.row) {
      for (int col = 0; col < m_nFixedCols; ++col) RedrawCell(at.row, col);
    }
  };
  if (IsValid(old)) {
    NotifyFocusLeaving(old);
    SetItemState(old.row, old.col, GetItemState(old.row, old.col) & ~GCS_FOCUSED);
    RedrawCell(old);
    redrawHeadings(old, cell);
  }
  if (IsValid(cell)) {
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GCS_FOCUSED);
    RedrawCell(cell);
    redrawHeadings(cell, old);
    NotifyFocusEntered(cell);
  }
  return old;
}

void CGridCtrl::NotifyFocusLeaving(const GridCellId& cell) {
  SendMessageToParent(cell.row, cell.col, static_cast<int>(LVN_ITEMCHANGING));
}

void CGridCtrl::NotifyFocusEntered(const GridCellId& cell) {
  SendMessageToParent(cell.row, cell.col, static_cast<int>(LVN_ITEMCHANGED));
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint,
                                 BOOL bSelectCells) {
  if (!m_bEnableSelection) return;
  CDC* pDC = bForceRepaint && WindowReady() ? GetDC() : nullptr;
  auto raise = [](int& bound, int fixed) {
    if (bound >= 0 && bound < fixed) bound = fixed;
  };
  raise(nMinRow, m_nFixedRows);
  raise(nMaxRow, m_nFixedRows);
  raise(nMinCol, m_nFixedCols);
  raise(nMaxCol, m_nFixedCols);
  const GridCellRange range(nMinRow, nMinCol, nMaxRow, nMaxCol);
  auto repaint = [&](int row, int col) {
    if (pDC) {
      RedrawCell(row, col, pDC);
    } else {
      InvalidateCellRect(row, col);
    }
  };

  bool done = false;
  if (bSelectCells) {
    const auto selected = m_SelectedCellMap;
    for (const auto& [key, id] : selected) {
      if (!IsValid(id)) {
        m_SelectedCellMap.erase(key);
        continue;
      }
      SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~GCS_SELECTED);
      if (!range.InRange(id)) repaint(id.row, id.col);
    }
    if (!(m_bListMode && m_bSingleRowSelection)) {
      if (nMinRow < 0) {
        done = true;
      } else {
        for (const auto& [key, id] : m_PrevSelectedCellMap) {
          if (!IsValid(id)) continue;
          SetItemState(id.row, id.col, GetItemState(id.row, id.col) | GCS_SELECTED);
          repaint(id.row, id.col);
        }
      }
    }
  }
  if (!done && IsValid(range)) {
    for (int row = nMinRow; row <= nMaxRow; ++row) {
      for (int col = nMinCol; col <= nMaxCol; ++col) {
        const UINT state = GetItemState(row, col);
        if (bSelectCells) {
          if (state & GCS_SELECTED) continue;
          SetItemState(row, col, state | GCS_SELECTED);
        } else {
          SetItemState(row, col, state & ~GCS_SELECTED);
        }
        repaint(row, col);
      }
    }
  }
  if (pDC) ReleaseDC(pDC);
}

void CGridCtrl::ResetSelectedRange() {
  m_PrevSelectedCellMap.clear();
  SetSelectedRange(-1, -1, -1, -1, FALSE, TRUE);
  SetFocusCell(-1, -1);
}

GridCellRange CGridCtrl::GetSelectedCellRange() const {
  if (m_SelectedCellMap.empty()) return GridCellRange();
  GridCellRange range(m_nRows, m_nCols, -1, -1);
  for (const auto& [key, id] : m_SelectedCellMap) {
    range.m_nMinRow = std::min(range.m_nMinRow, id.row);
    range.m_nMinCol = std::min(range.m_nMinCol, id.col);
    range.m_nMaxRow = std::max(range.m_nMaxRow, id.row);
    range.m_nMaxCol = std::max(range.m_nMaxCol, id.col);
  }
  return range;
}

// --- editing ---

void CGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT nChar) {
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol)) return;
  EnsureVisible(nRow, nCol);
  CRect rect;
  if (!IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, rect)) return;
  if (CGridCellBase* pCell = GetCell(nRow, nCol)) pCell->Edit(nRow, nCol, rect, point, IDC_GRID_INPLACE, nChar);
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
  OnEndEditCell(item.row, item.col, item.strText);
  InvalidateCellRect(item.row, item.col);
  SendMessageToParent(item.row, item.col, static_cast<int>(LVN_ENDLABELEDIT));
}
