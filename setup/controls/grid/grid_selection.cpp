// The focus cell, the selected range, selecting by the mouse mode and
// clicks on the headings.
#include <algorithm>

#include "setup/controls/grid/grid_ctrl.h"

// Returns the cell that had the focus before the call. A coordinate inside the fixed area is
// raised to the first free one: with 1 fixed row and 1 fixed column, (0, 3) becomes (1, 3). A
// coordinate of -1 passes unchanged, so (-1, -1) takes the focus away and only the leaving half
// below runs.
GridCellId CGridCtrl::SetFocusCell(GridCellId cell) {
  if (cell == m_idCurrentCell) return m_idCurrentCell;
  if (cell.row != -1 && cell.row < m_nFixedRows) cell.row = m_nFixedRows;
  if (cell.col != -1 && cell.col < m_nFixedCols) cell.col = m_nFixedCols;
  // A move into the fixed area that lands on the focus cell moves nothing.
  if (cell == m_idCurrentCell) return m_idCurrentCell;
  const GridCellId old = m_idCurrentCell;
  // The member changes before any notice goes out: while the parent handles the leaving notice,
  // m_idCurrentCell already names the new cell.
  m_idCurrentCell = cell;

  // Redraws only the headings the move affects: from (2, 3) to (2, 5) the column headings 3 and 5
  // are drawn again, the row heading not at all.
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

// With bSelectCells the present selection is cleared, the cells of m_PrevSelectedCellMap are
// selected again and the range is added to them. Without it the range alone loses its selection
// and the other cells keep theirs.
void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint,
                                 BOOL bSelectCells) {
  if (!m_bEnableSelection) return;
  // With a DC the cells are drawn at once; without one they are only invalidated and wait for the
  // next paint.
  CDC* pDC = bForceRepaint && WindowReady() ? GetDC() : nullptr;
  auto raise = [](int& bound, int fixed) {
    // Negative bounds stay as they are because they stand for no range. With 1 fixed row a bound
    // of 0 becomes 1, while -1 remains -1.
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
    // The loop walks a copy because it erases entries from the map itself.
    const auto selected = m_SelectedCellMap;
    for (const auto& [key, id] : selected) {
      // An id outside the present rows and columns has no state to clear, so only its entry goes.
      if (!IsValid(id)) {
        m_SelectedCellMap.erase(key);
        continue;
      }
      SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~GCS_SELECTED);
      // Cells inside the new range are repainted when they are selected again below.
      if (!range.InRange(id)) repaint(id.row, id.col);
    }
    // Single row selection in list mode brings no earlier cells back, or more than one row could
    // end up selected.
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
          // Cells brought back from the earlier selection are already marked and repainted.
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

// The focus goes too, not just the selection. When selection is disabled, SetSelectedRange returns
// at once and only the focus is dropped.
void CGridCtrl::ResetSelectedRange() {
  m_PrevSelectedCellMap.clear();
  SetSelectedRange(-1, -1, -1, -1, FALSE, TRUE);
  SetFocusCell(-1, -1);
}

GridCellRange CGridCtrl::GetSelectedCellRange() const {
  if (m_SelectedCellMap.empty()) return GridCellRange();
  // The bounds start inside out so that the first cell sets all four. The result encloses the
  // selection and may hold unselected cells: (1, 1) and (3, 4) give rows 1 to 3 and columns 1 to
  // 4.
  GridCellRange range(m_nRows, m_nCols, -1, -1);
  for (const auto& [key, id] : m_SelectedCellMap) {
    range.m_nMinRow = std::min(range.m_nMinRow, id.row);
    range.m_nMinCol = std::min(range.m_nMinCol, id.col);
    range.m_nMaxRow = std::max(range.m_nMaxRow, id.row);
    range.m_nMaxCol = std::max(range.m_nMaxCol, id.col);
  }
  return range;
}

void CGridCtrl::SelectAllCells() {
  if (!m_bEnableSelection) return;
  SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1, FALSE, TRUE);
}

// The columns run from the start cell to the current one in either direction: a start in column 5
// and a current column 2 select columns 2 to 5.
void CGridCtrl::SelectColumns(GridCellId currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.col < m_nFixedCols) return;
  const int first = m_bSingleColSelection ? currentCell.col : std::min(m_SelectionStartCell.col, currentCell.col);
  const int last = m_bSingleColSelection ? currentCell.col : std::max(m_SelectionStartCell.col, currentCell.col);
  SetSelectedRange(m_nFixedRows, first, m_nRows - 1, last, bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectRows(GridCellId currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.row < m_nFixedRows) return;
  // The single row flag counts only in list mode; otherwise the rows from the start cell on are
  // taken.
  const BOOL single = m_bListMode && m_bSingleRowSelection;
  const int first = single ? currentCell.row : std::min(m_SelectionStartCell.row, currentCell.row);
  const int last = single ? currentCell.row : std::max(m_SelectionStartCell.row, currentCell.row);
  SetSelectedRange(first, m_nFixedCols, last, m_nCols - 1, bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectCells(GridCellId currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!m_bEnableSelection || !IsValid(currentCell) || IsCellFixed(currentCell.row, currentCell.col)) return;
  const GridCellId& start = m_SelectionStartCell;
  SetSelectedRange(std::min(start.row, currentCell.row), std::min(start.col, currentCell.col),
                   std::max(start.row, currentCell.row), std::max(start.col, currentCell.col), bForceRedraw,
                   bSelectCells);
}

void CGridCtrl::OnSelecting(const GridCellId& currentCell) {
  if (!m_bEnableSelection) return;
  switch (m_MouseMode) {
    case MOUSE_SELECT_ALL:
      SelectAllCells();
      break;
    case MOUSE_SELECT_COL:
      SelectColumns(currentCell, FALSE, TRUE);
      break;
    case MOUSE_SELECT_ROW:
      SelectRows(currentCell, FALSE, TRUE);
      break;
    case MOUSE_SELECT_CELLS:
      SelectCells(currentCell, FALSE, TRUE);
      break;
    default:
      break;
  }
}

// --- heading clicks ---

void CGridCtrl::OnFixedRowClick(GridCellId& cell) {
  if (!IsValid(cell)) return;
  // Sorting comes before selecting because SortItems resets the selection; the other way round the
  // column selected by this click would be lost.
  if (m_bSortOnClick) {
    const HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    // A second click on the sorted column turns the order round, and another column starts
    // ascending.
    const BOOL ascending = cell.col == m_nSortColumn ? !m_bAscending : TRUE;
    SortItems(cell.col, ascending);
    Invalidate();
    ::SetCursor(previous);
  }
  if (m_bFixedRowSelection) {
    // A heading that also lies in a fixed column is the corner, which selects everything.
    m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
    OnSelecting(cell);
  }
}

void CGridCtrl::OnFixedColumnClick(GridCellId& cell) {
  if (!IsValid(cell) || !m_bFixedColumnSelection) return;
  m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
  OnSelecting(cell);
}
