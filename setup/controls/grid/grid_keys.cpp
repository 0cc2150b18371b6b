// The keyboard: the edit keys, moving the focus cell with the selection
// following it, and typing that starts an edit.
#include <algorithm>

#include "setup/controls/grid/grid_ctrl.h"

namespace {

// F2 starts an edit of the focus cell.
constexpr UINT kKeyF2 = VK_F1 + 1;

// GetKeyState sets the high bit while the key is down, so the mask ignores the low toggle bit.
bool KeyHeld(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

// The search starts one step past from and skips lines of size 0. With columns 3 and 4 hidden,
// from 2 and step 1 give 5. When nothing shown is left in first..last it returns from, which the
// callers take as no move.
int CGridCtrl::NearestShown(int from, int step, int first, int last, BOOL bColumn) const {
  for (int i = from + step; i >= first && i <= last; i += step) {
    if (LineSize(i, bColumn) > 0) return i;
  }
  return from;
}

// The target starts as a copy of the focus cell. Page, Home and End keys scroll the view at once,
// while Delete and F2 do their work here and leave the cell unchanged, so OnKeyDown stops after
// them. bHandled FALSE sends the key on to the base class.
GridCellId CGridCtrl::CellForKey(UINT nChar, BOOL bShift, BOOL bCtrl, BOOL& bWrapped, BOOL& bHandled) {
  GridCellId next = m_idCurrentCell;
  bWrapped = FALSE;
  bHandled = TRUE;
  const int lastRow = m_nRows - 1, lastCol = m_nCols - 1;
  auto topRow = [this] { return GetFirstScrollCell().row; };
  switch (nChar) {
    case VK_TAB:
      if (!bShift) {
        if (next.col < lastCol) {
          ++next.col;
        } else if (next.row < lastRow) {
          // With four columns, one of them fixed, Tab on (2, 3) goes to (3, 1). bWrapped makes
          // ScrollTowards scroll down a line and rewind the columns.
          next = GridCellId(next.row + 1, m_nFixedCols);
          bWrapped = TRUE;
        } else {
          // Tab in the last cell is left to the base class, and so is Shift+Tab in the first data
          // cell.
          bHandled = FALSE;
        }
      } else if (next.col > m_nFixedCols) {
        --next.col;
      } else if (next.row > m_nFixedRows) {
        next = GridCellId(next.row - 1, lastCol);
        bWrapped = TRUE;
      } else {
        bHandled = FALSE;
      }
      break;
    case VK_PRIOR: {
      // SendMessage returns after the scroll is done, so the change of the top row is the distance
      // really paged. If the top row goes from 20 to 11, a focus on row 25 moves to row 16. When
      // the view cannot move, the focus jumps to the first data row.
      const int before = topRow();
      SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
      const int moved = before - topRow();
      next.row = moved > 0 ? std::max(m_nFixedRows, next.row - moved) : m_nFixedRows;
      break;
    }
    case VK_NEXT: {
      const int before = topRow();
      SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
      const int moved = topRow() - before;
      next.row = moved > 0 ? std::min(lastRow, next.row + moved) : lastRow;
      break;
    }
    case VK_END:
      if (bCtrl) {
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        next.row = lastRow;
      }
      SendMessage(WM_HSCROLL, SB_RIGHT, 0);
      next.col = lastCol;
      while (next.col > m_nFixedCols + 1 && GetColumnWidth(next.col) == 0) --next.col;
      while (next.row > m_nFixedRows + 1 && GetRowHeight(next.row) == 0) --next.row;
      break;
    case VK_HOME:
      if (bCtrl) {
        SendMessage(WM_VSCROLL, SB_TOP, 0);
        next.row = m_nFixedRows;
      }
      SendMessage(WM_HSCROLL, SB_LEFT, 0);
      // From the first data column the focus moves right over zero widths, but not beyond the last
      // column.
      next.col = m_nFixedCols;
      while (next.col < lastCol && GetColumnWidth(next.col) == 0) ++next.col;
      while (next.row < lastRow && GetRowHeight(next.row) == 0) ++next.row;
      break;
    case VK_LEFT:
      next.col = NearestShown(next.col, -1, m_nFixedCols, lastCol, TRUE);
      break;
    case VK_RIGHT:
      next.col = NearestShown(next.col, 1, m_nFixedCols, lastCol, TRUE);
      break;
    case VK_UP:
      next.row = NearestShown(next.row, -1, m_nFixedRows, lastRow, FALSE);
      break;
    case VK_DOWN:
      next.row = NearestShown(next.row, 1, m_nFixedRows, lastRow, FALSE);
      break;
    case VK_DELETE:
      OnDeleteKey();
      break;
    case kKeyF2:
      // The keyboard has no click position, so (-1, -1) is passed with the same VK_LBUTTON that a
      // mouse edit uses.
      OnEditCell(next.row, next.col, CPoint(-1, -1), VK_LBUTTON);
      break;
    default:
      bHandled = FALSE;
      break;
  }
  return next;
}

// The parent hears a begin and an end of editing around the change, as if the user had emptied the
// cell in an editor. Cells that are not editable are left alone without a message.
void CGridCtrl::OnDeleteKey() {
  const GridCellId cell = m_idCurrentCell;
  if (!IsCellEditable(cell)) return;
  SendMessageToParent(cell.row, cell.col, static_cast<int>(LVN_BEGINLABELEDIT));
  SetItemText(cell.row, cell.col, "");
  SetModified(TRUE, cell.row, cell.col);
  SendMessageToParent(cell.row, cell.col, static_cast<int>(LVN_ENDLABELEDIT));
  RedrawCell(cell);
}

// OnSelecting runs under a mouse selecting mode, which has to go back to MOUSE_NOTHING because
// OnKeyDown and OnChar test for it. The map of earlier cells is emptied so that nothing from a
// former Ctrl-drag is added.
void CGridCtrl::SelectByKeyboard(const GridCellId& cell, BOOL bTakeAsStart) {
  m_PrevSelectedCellMap.clear();
  m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
  if (bTakeAsStart) m_SelectionStartCell = cell;
  OnSelecting(cell);
  m_MouseMode = MOUSE_NOTHING;
}

// Home, End and the page keys need no case, since CellForKey has already scrolled for them.
void CGridCtrl::ScrollTowards(UINT nChar, BOOL bShift, BOOL bWrapped) {
  switch (nChar) {
    case VK_TAB:
      if (bWrapped) {
        SendMessage(WM_VSCROLL, bShift ? SB_LINEUP : SB_LINEDOWN, 0);
        SetScrollPosition(SB_HORZ, bShift ? m_nHScrollMax : 0);
      } else {
        SendMessage(WM_HSCROLL, bShift ? SB_LINELEFT : SB_LINERIGHT, 0);
      }
      break;
    case VK_LEFT:
      SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
      break;
    case VK_RIGHT:
      SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
      break;
    case VK_UP:
      SendMessage(WM_VSCROLL, SB_LINEUP, 0);
      break;
    case VK_DOWN:
      SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
      break;
    default:
      break;
  }
}

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!IsValid(m_idCurrentCell)) {
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  const BOOL ctrl = KeyHeld(VK_CONTROL), shift = KeyHeld(VK_SHIFT);
  // These shortcuts do not return here. CellForKey does not know their keys, so they also reach
  // the base class.
  if (ctrl) {
    switch (nChar) {
      case VK_INSERT:
      case 'C':
        OnEditCopy();
        break;
      case 'A':
        OnEditSelectAll();
        break;
      case 'V':
        OnEditPaste();
        break;
      case 'X':
        OnEditCut();
        break;
      default:
        break;
    }
  } else if (shift && nChar == VK_INSERT) {
    OnEditPaste();
  }

  BOOL wrapped = FALSE, handled = TRUE;
  const GridCellId next = CellForKey(nChar, shift, ctrl, wrapped, handled);
  if (!handled) {
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  // This covers Delete, F2 and a move against the edge of the grid.
  if (next == m_idCurrentCell) return;
  // Shift keeps the start cell so that the range grows, except with Tab, where Shift only means
  // backwards. During a mouse selection the auto-scroll timer sends arrow keys here and extends
  // the selection itself.
  if (m_MouseMode == MOUSE_NOTHING) SelectByKeyboard(next, !shift || nChar == VK_TAB);
  SetFocusCell(next);
  // One scroll in the direction of the key comes first, then EnsureVisible covers whatever
  // distance is left.
  if (!IsCellVisible(next)) {
    ScrollTowards(nChar, shift, wrapped);
    EnsureVisible(next);
    Invalidate();
  }
  EnsureVisible(next);
}

void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const BOOL takeTab = nChar == VK_TAB && m_bHandleTabKey;
  // A Tab that the grid handles has already moved the focus in OnKeyDown and must not open an
  // editor as well. The typed character is handed to OnEditCell as the key that starts the edit.
  if (!KeyHeld(VK_CONTROL) && m_MouseMode == MOUSE_NOTHING && nChar != VK_ESCAPE && !takeTab) {
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), nChar);
    return;
  }
  CWnd::OnChar(nChar, nRepCnt, nFlags);
}

void CGridCtrl::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { CWnd::OnSysKeyDown(nChar, nRepCnt, nFlags); }
