// The mouse: clicks, selecting by dragging, sizing borders, double and
// right clicks, the cursor, auto-scrolling and the wheel.
#include <algorithm>
#include <cstdlib>

#include "setup/controls/grid/grid_ctrl.h"

namespace {

// A null instance loads a shared system cursor, which must not be destroyed.
void ShowCursorShape(LPCSTR shape) { ::SetCursor(::LoadCursor(nullptr, shape)); }

}  // namespace

// --- borders ---

// Within the fixed rows (columns), on or within the capture margin of a
// cell's left or right (top or bottom) edge; the leading edge of the very
// first column (row) is no border.
BOOL CGridCtrl::IsOnDivider(const CPoint& point, BOOL bColumn) {
  // Column borders can be caught only in the fixed rows and row borders only in the fixed columns.
  // A point in the data area is turned away here before the cell is looked up.
  if ((bColumn ? point.y : point.x) >= (bColumn ? GetFixedRowHeight() : GetFixedColumnWidth())) return FALSE;
  const GridCellId cell = GetCellFromPt(point);
  CRect rect;
  if (!IsValid(cell) || !GetCellRect(cell, rect)) return FALSE;
  const int at = bColumn ? point.x : point.y;
  const int lead = bColumn ? rect.left : rect.top;
  const int trail = bColumn ? rect.right : rect.bottom;
  // Just inside the left edge of column 3 lies the border of column 2, and SizedIndexAt makes the
  // same step back when it picks the column to size.
  if ((bColumn ? cell.col : cell.row) > 0 && WithinCaptureRange(at - lead)) return TRUE;
  return WithinCaptureRange(trail - at);
}

BOOL CGridCtrl::WithinCaptureRange(int distance) const {
  // With a range of 3, strict capture takes distances up to 2 and the other mode up to 3.
  return m_bStrictCaptureRange ? distance < m_nResizeCaptureRange : distance <= m_nResizeCaptureRange;
}

BOOL CGridCtrl::IsOnColumnDivider(const CPoint& point) { return IsOnDivider(point, TRUE); }

BOOL CGridCtrl::IsOnRowDivider(const CPoint& point) { return IsOnDivider(point, FALSE); }

// The row (column) whose lower (right) border lies at the point: the one
// under it, or the one before when the point is at its top (left) edge;
// with bSkipHidden zero sizes are passed over towards the start. -1 when
// none is left.
int CGridCtrl::SizedIndexAt(const CPoint& point, BOOL bColumn, BOOL bSkipHidden) {
  const GridCellId cell = GetCellFromPt(point);
  CRect rect;
  if (!IsValid(cell) || !GetCellRect(cell, rect)) return -1;
  int index = bColumn ? cell.col : cell.row;
  const int offset = bColumn ? point.x - rect.left : point.y - rect.top;
  // If column 3 starts at x 120, a press at 121 sizes column 2, while a press near the right edge
  // of column 3 sizes column 3 itself.
  if (WithinCaptureRange(offset)) --index;
  while (bSkipHidden && index >= 0 && LineSize(index, bColumn) == 0) --index;
  return index;
}

// Inverting the same strip twice restores the picture, so each line drawn has to be inverted once
// more at the same point. OnMouseMove and EndBorderSizing do this with m_LastMousePoint. Call it
// only in a sizing mode, since the mode decides whether the line is upright or flat.
void CGridCtrl::InvertResizeLine(const CPoint& point) {
  CRect client;
  GetClientRect(client);
  CRect line = client;
  if (m_MouseMode == MOUSE_SIZING_COL) {
    line.left = point.x;
    line.right = point.x + 2;
  } else {
    line.top = point.y;
    line.bottom = point.y + 2;
  }
  if (CDC* pDC = GetDC()) {
    pDC->InvertRect(line);
    ReleaseDC(pDC);
  }
}

void CGridCtrl::BeginBorderSizing(const CPoint& point) {
  const BOOL column = m_MouseMode == MOUSE_OVER_COL_DIVIDE;
  // Where unhiding is allowed, a hidden line next to the border is the one that is dragged open.
  // Otherwise it is passed over and the shown line before it is sized.
  const int index = SizedIndexAt(point, column, column ? !m_bHiddenColUnhide : !m_bHiddenRowUnhide);
  if (index < 0) {
    m_MouseMode = MOUSE_NOTHING;
    return;
  }
  m_nSizingIndex = index;
  // The sizing mode has to be set before InvertResizeLine, which reads it. The point is kept so
  // that the next move can erase this line.
  m_MouseMode = column ? MOUSE_SIZING_COL : MOUSE_SIZING_ROW;
  m_LastMousePoint = point;
  InvertResizeLine(point);
  // The platform offers no cursor clipping; the release point is clamped
  // instead (a width or height below the allowed minimum is raised).
}

void CGridCtrl::EndBorderSizing(const CPoint& point) {
  // The line is erased before any return below, or it would stay on the screen.
  InvertResizeLine(m_LastMousePoint);
  // A release on the spot of the press is a click and changes no size. A release at (0, 0) is
  // ignored as well.
  if (point == m_LeftClickDownPoint || (point.x == 0 && point.y == 0)) return;
  const BOOL column = m_MouseMode == MOUSE_SIZING_COL;
  CPoint origin;
  if (!GetCellOrigin(column ? 0 : m_nSizingIndex, column ? m_nSizingIndex : 0, &origin)) return;
  const int minimum = (column ? m_bAllowColHide : m_bAllowRowHide) ? 0 : 1;
  // With the column starting at x 100, a release at 160 gives a width of 60. A release at 90 gives
  // -10, which is raised to 0 where hiding is allowed and to 1 where it is not.
  const int size = std::max(minimum, column ? point.x - origin.x : point.y - origin.y);
  if (column) {
    SetColumnWidth(m_nSizingIndex, size);
  } else {
    SetRowHeight(m_nSizingIndex, size);
  }
  // The new size changes the extent of the whole grid, so the scroll bars are worked out again
  // before the repaint.
  ResetScrollBars();
  Invalidate();
}

void CGridCtrl::AutoSizeBorderAt(const CPoint& point) {
  const BOOL column = m_MouseMode == MOUSE_OVER_COL_DIVIDE;
  // Hidden lines are passed over whatever the unhide settings say, so a double click sizes the
  // shown line before the border.
  const int index = SizedIndexAt(point, column, TRUE);
  if (index < 0) return;
  if (column) {
    AutoSizeColumn(index, m_nAutoSizeColumnStyle);
  } else {
    AutoSizeRow(index);
  }
  Invalidate();
}

// One release can get here twice, through OnLButtonUp and through OnCaptureChanged, so the id is
// set to 0 and a second call finds nothing to stop.
void CGridCtrl::StopAutoScroll() {
  if (m_nTimerID) KillTimer(m_nTimerID);
  m_nTimerID = 0;
}

// --- button down ---

BOOL CGridCtrl::PressPreparesEdit(const GridCellId& cell, const CPoint& /*point*/, UINT /*nFlags*/) {
  return IsCellEditable(cell);
}

// A press chooses the mode that OnMouseMove and OnLButtonUp then act on: preparing an edit,
// preparing a drag, sizing a border or selecting. The early returns matter, because each one keeps
// the press out of the selecting code at the end.
void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  m_bLMouseButtonDown = TRUE;
  m_LeftClickDownPoint = point;
  m_LeftClickDownCell = GetCellFromPt(point);
  if (!IsValid(m_LeftClickDownCell)) return;
  const GridCellId cell = m_LeftClickDownCell;

  // Shift keeps the earlier start cell so that the range runs from there to this press. Without a
  // start cell the focus cell takes its place.
  if (!(nFlags & MK_SHIFT)) {
    m_SelectionStartCell = cell;
  } else if (!IsValid(m_SelectionStartCell)) {
    m_SelectionStartCell = m_idCurrentCell;
  }
  // An open editor is closed before the cell hears of the press and before the focus can move.
  EndEditing();
  if (CGridCellBase* pCell = GetCell(cell.row, cell.col)) pCell->OnClickDown(GetClickOffset(cell.row, cell.col, point));

  // A press on the cell that already has the focus only prepares the edit. OnLButtonUp opens the
  // editor, because a move before the release turns the press into a drag.
  if (cell == m_idCurrentCell) {
    if (PressPreparesEdit(cell, point, nFlags)) {
      m_MouseMode = MOUSE_PREPARE_EDIT;
      return;
    }
    if (!m_bFocusPressSelects) return;
  }
  if (!IsCellSelected(cell)) {
    if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE && m_MouseMode != MOUSE_OVER_COL_DIVIDE) {
      SetFocusCell(-1, -1);
      // The fixed cells cannot take the focus, so a press on (0, 3) with one fixed row puts it on
      // (1, 3). A grid without data cells is left without a focus.
      if (m_nRows > m_nFixedRows && m_nCols > m_nFixedCols) {
        SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
      }
    }
  } else if (nFlags & MK_CONTROL) {
    SetFocusCell(cell);
    if (m_bListMode) {
      SelectRows(cell, TRUE, FALSE);
    } else {
      SelectCells(cell, TRUE, FALSE);
    }
    // A Ctrl press on a selected cell ends here, before the capture and the timer, so no drag
    // selection follows.
    return;
  } else if (m_bAllowDragAndDrop) {
    // The selection is left as it is, since it may be about to be dragged. If no drag follows,
    // EndUndraggedPress clears it on release.
    m_MouseMode = MOUSE_PREPARE_DRAG;
  }

  ::SetCapture(m_hWnd);
  // OnMouseMove normally sets the border modes. This test catches a press that no move came
  // before.
  if (m_MouseMode == MOUSE_NOTHING) {
    if (m_bAllowColumnResize && IsOnColumnDivider(point)) {
      ShowCursorShape(IDC_SIZEWE);
      m_MouseMode = MOUSE_OVER_COL_DIVIDE;
    } else if (m_bAllowRowResize && IsOnRowDivider(point)) {
      ShowCursorShape(IDC_SIZENS);
      m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
    }
  }
  if (m_MouseMode == MOUSE_PREPARE_DRAG) {
    m_LastMousePoint = point;
    return;
  }
  if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE || m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
    BeginBorderSizing(point);
    return;
  }
  NotifySelectionStarting(cell);
  // A Ctrl-drag adds to what was selected before.
  m_PrevSelectedCellMap.clear();
  if (nFlags & MK_CONTROL) m_PrevSelectedCellMap = m_SelectedCellMap;
  GridCellId clicked = cell;
  // Fixed rows are tested first, so a press in the corner counts as a click on the fixed row.
  if (cell.row < m_nFixedRows) {
    OnFixedRowClick(clicked);
  } else if (cell.col >= m_nFixedCols) {
    // The mode is set before OnSelecting, in the same order as in SelectByKeyboard.
    m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    OnSelecting(cell);
    // A pointer held still outside the grid sends no moves, so the timer keeps scrolling. Only
    // presses on data cells start it.
    m_nTimerID = SetTimer(GRID_TIMER_AUTOSCROLL, static_cast<UINT>(m_nTimerInterval), nullptr);
  } else {
    OnFixedColumnClick(clicked);
  }
  m_LastMousePoint = point;
}

// --- moving ---

void CGridCtrl::OnMouseMove(UINT /*nFlags*/, CPoint point) {
  CRect client;
  GetClientRect(client);
  // The capture also delivers moves from outside the window. They are dropped here, and OnTimer
  // scrolls and selects instead.
  if (!client.PtInRect(point) && m_MouseMode != MOUSE_DRAGGING) return;

  if (m_bLMouseButtonDown && m_MouseMode != MOUSE_NOTHING) {
    if (IsValid(m_LeftClickDownCell)) {
      switch (m_MouseMode) {
        case MOUSE_SELECT_COL:
        case MOUSE_SELECT_ROW:
        case MOUSE_SELECT_CELLS: {
          const GridCellId cell = GetCellFromPt(point);
          // Moves within the focus cell change nothing, so the selection is not worked out again
          // for them.
          if (!IsValid(cell) || cell == m_idCurrentCell) break;
          OnSelecting(cell);
          // While cells are being selected the focus stays off the fixed cells. When whole rows or
          // columns are selected it may be sent there.
          if (m_MouseMode != MOUSE_SELECT_CELLS || !IsCellFixed(cell.row, cell.col)) SetFocusCell(cell);
          break;
        }
        case MOUSE_SIZING_ROW:
        case MOUSE_SIZING_COL:
          // The first call erases the old line and the second draws the new one. This relies on
          // m_LastMousePoint being updated after the switch on each move.
          InvertResizeLine(m_LastMousePoint);
          InvertResizeLine(point);
          break;
        case MOUSE_PREPARE_EDIT:
        case MOUSE_PREPARE_DRAG:
          // A move before the release means that no edit was wanted, so both prepared modes become
          // a drag.
          m_MouseMode = MOUSE_PREPARE_DRAG;
          OnBeginDrag();
          break;
        default:
          break;
      }
    }
    m_LastMousePoint = point;
    return;
  }

  // With the button up the mode only says whether the pointer is on a border. The cursor is set
  // when that changes, not on each move.
  if (!m_bLMouseButtonDown) {
    if (m_bAllowColumnResize && IsOnColumnDivider(point)) {
      if (m_MouseMode != MOUSE_OVER_COL_DIVIDE) ShowCursorShape(IDC_SIZEWE);
      m_MouseMode = MOUSE_OVER_COL_DIVIDE;
    } else if (m_bAllowRowResize && IsOnRowDivider(point)) {
      if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE) ShowCursorShape(IDC_SIZENS);
      m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
    } else if (m_MouseMode != MOUSE_NOTHING) {
      ShowCursorShape(IDC_ARROW);
      m_MouseMode = MOUSE_NOTHING;
    }
    if (m_MouseMode == MOUSE_NOTHING) HoverOver(point);
  }
  m_LastMousePoint = point;
}

void CGridCtrl::HoverOver(const CPoint& point) {
  // In virtual mode GetCell asks the callback or the parent for the cell, which is not worth doing
  // on each move unless a tip may be shown.
  if (m_bVirtualMode && !m_bTitleTips) return;
  const GridCellId cell = GetCellFromPt(point);
  CGridCellBase* pCell = IsValid(cell) ? GetCell(cell.row, cell.col) : nullptr;
  if (!pCell) return;
  pCell->OnMouseOver();
  if (m_bTitleTips) ShowTitleTip(cell);
}

// The whole text of a clipped cell over the cell; the tip itself decides
// whether the text fits.
void CGridCtrl::ShowTitleTip(const GridCellId& cell) {
  CGridCellBase* pCell = GetCell(cell.row, cell.col);
  if (!pCell || pCell->IsEditing()) return;
  const CString text = pCell->GetText();
  if (text.IsEmpty()) return;
  CRect textRect, cellRect;
  // GetTipTextRect works on the rectangle it is given, so the cell rectangle is fetched separately
  // below.
  if (!GetCellRect(cell.row, cell.col, &textRect) || !pCell->GetTipTextRect(&textRect)) return;
  if (!GetCellRect(cell.row, cell.col, &cellRect)) return;
  m_TitleTip.Show(textRect, text, 0, &cellRect, pCell->GetFont(), GetTitleTipTextClr(), GetTitleTipBackClr());
}

void CGridCtrl::HideTitleTip() {
  // The window test covers a tip that has not been created.
  if (m_bTitleTips && ::IsWindow(m_TitleTip.GetSafeHwnd())) m_TitleTip.Hide();
}

// --- button up ---

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnLButtonUp(nFlags, point);
  // A release whose press went to another window is no click here.
  const BOOL pressedHere = m_bLMouseButtonDown;
  m_bLMouseButtonDown = FALSE;
  // ReleaseCapture makes Windows send WM_CAPTURECHANGED, so OnCaptureChanged runs before the mode
  // is looked at below.
  if (::GetCapture() == m_hWnd) {
    ReleaseCapture();
    StopAutoScroll();
  }
  const GridCellId down = m_LeftClickDownCell;
  switch (m_MouseMode) {
    case MOUSE_PREPARE_EDIT:
      // The mode is cleared before the editor opens, so OnEditCell does not run in a press mode.
      m_MouseMode = MOUSE_NOTHING;
      OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col,
                 GetClickOffset(m_idCurrentCell.row, m_idCurrentCell.col, point), VK_LBUTTON);
      break;
    case MOUSE_PREPARE_DRAG:
      EndUndraggedPress(down, point);
      break;
    case MOUSE_SIZING_COL:
    case MOUSE_SIZING_ROW:
      EndBorderSizing(point);
      break;
    default:
      if (pressedHere) EndSelectionPress(down, point);
      break;
  }
  m_MouseMode = MOUSE_NOTHING;
  ShowCursorShape(IDC_ARROW);
  // The owner gets a WM_COMMAND with code 0, the same as a button click. It is posted rather than
  // sent, so the owner acts after this handler has finished.
  if (!pressedHere || !IsValid(down)) return;
  CWnd* pOwner = GetOwner();
  if (pOwner && ::IsWindow(pOwner->GetSafeHwnd())) {
    pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), static_cast<LPARAM>(m_hWnd.value));
  }
}

// The click belongs to the cell of the press, even if the release came over another one. The cell
// hears of it before the parent does.
void CGridCtrl::ClickCell(const GridCellId& down, const CPoint& point) {
  if (!IsValid(down)) return;
  if (CGridCellBase* pCell = GetCell(down.row, down.col)) pCell->OnClick(GetClickOffset(down.row, down.col, point));
  SendMessageToParent(down.row, down.col, NM_CLICK);
}

void CGridCtrl::EndSelectionPress(const GridCellId& down, const CPoint& point) { ClickCell(down, point); }

void CGridCtrl::EndUndraggedPress(const GridCellId& down, const CPoint& point) {
  // The click is reported while the selection still stands, and only then is the selection
  // cleared.
  ClickCell(down, point);
  ResetSelectedRange();
}

// --- double and right clicks ---

BOOL CGridCtrl::DoubleClickEdits(const GridCellId& cell, const CPoint& /*point*/) {
  const BOOL dataCell = !IsCellFixed(cell.row, cell.col);
  const BOOL listRowHeading = m_bListMode && cell.row >= m_nFixedRows && cell.col < m_nFixedCols;
  // A data cell opens only if the last press also hit a cell. In list mode the fixed cells beside
  // the data rows may open too.
  return (dataCell && IsValid(m_LeftClickDownCell)) || listRowHeading;
}

// Windows sends this message in place of the second button down, so m_bLMouseButtonDown stays
// FALSE and the release that follows does not count as another click.
void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  const GridCellId cell = GetCellFromPt(point);
  if (!IsValid(cell)) {
    CWnd::OnLButtonDblClk(nFlags, point);
    return;
  }
  // The release of the first click left the border modes; the pointer
  // still rests on the border.
  if (m_MouseMode == MOUSE_NOTHING) {
    if (m_bAllowColumnResize && IsOnColumnDivider(point)) {
      m_MouseMode = MOUSE_OVER_COL_DIVIDE;
    } else if (m_bAllowRowResize && IsOnRowDivider(point)) {
      m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
    }
  }
  switch (m_MouseMode) {
    case MOUSE_OVER_COL_DIVIDE:
    case MOUSE_OVER_ROW_DIVIDE:
      AutoSizeBorderAt(point);
      break;
    case MOUSE_NOTHING: {
      const CPoint offset = GetClickOffset(cell.row, cell.col, point);
      // The editor opens first, then the cell hears of the double click, and the parent last.
      if (DoubleClickEdits(cell, point)) OnEditCell(cell.row, cell.col, offset, VK_LBUTTON);
      if (CGridCellBase* pCell = GetCell(cell.row, cell.col)) pCell->OnDoubleClick(offset);
      SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
      break;
    }
    default:
      CWnd::OnLButtonDblClk(nFlags, point);
      break;
  }
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnRButtonUp(nFlags, point);
  EndEditing();
  const GridCellId cell = GetCellFromPt(point);
  if (!IsValid(cell)) {
    // A right click beside the cells is still reported, with -1 for row and column.
    SendMessageToParent(-1, -1, NM_RCLICK);
    return;
  }
  SetFocusCell(-1, -1);
  // A right click on a heading goes to the nearest data cell. With one fixed row and one fixed
  // column, (0, 2) becomes (1, 2), and that is the cell the parent is told.
  SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
  const GridCellId focus = m_idCurrentCell;
  if (CGridCellBase* pCell = GetCell(focus.row, focus.col)) {
    pCell->OnRightClick(GetClickOffset(focus.row, focus.col, point));
  }
  SendMessageToParent(focus.row, focus.col, NM_RCLICK);
}

// --- capture, cursor, timer, wheel ---

void CGridCtrl::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd && pWnd->GetSafeHwnd() == m_hWnd) return;
  StopAutoScroll();
  // Only a drag is ended here. OnLButtonUp releases the capture before it reads the mode, so
  // clearing the sizing or selecting modes here would lose the end of the press.
  if (m_MouseMode == MOUSE_DRAGGING) m_MouseMode = MOUSE_NOTHING;
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // Outside the client area, as over the scroll bars, the base class chooses the cursor.
  if (nHitTest != HTCLIENT) return CWnd::OnSetCursor(pWnd, nHitTest, message);
  switch (m_MouseMode) {
    case MOUSE_OVER_ROW_DIVIDE:
      ShowCursorShape(IDC_SIZENS);
      return TRUE;
    case MOUSE_OVER_COL_DIVIDE:
      ShowCursorShape(IDC_SIZEWE);
      return TRUE;
    case MOUSE_DRAGGING:
      // During a drag the cursor is left as it is, and TRUE stops any further handling.
      return TRUE;
    default:
      break;
  }
  if (!m_bVirtualMode) {
    const DWORD pos = ::GetMessagePos();
    // Screen coordinates can be negative with several monitors. The casts keep the sign, so 0xFFF6
    // is read as -10 and not as 65526.
    CPoint point(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
    ScreenToClient(&point);
    const GridCellId cell = GetCellFromPt(point);
    if (CGridCellBase* pCell = IsValid(cell) ? GetCell(cell.row, cell.col) : nullptr) {
      pCell->OnSetCursor();
      return TRUE;
    }
  }
  ShowCursorShape(IDC_ARROW);
  return TRUE;
}

// The timer sends an arrow key to move the focus and scroll by a line, then selects up to the cell
// at the edge nearest the pointer. OnKeyDown leaves the selection alone meanwhile, because the
// mouse mode is not MOUSE_NOTHING.
void CGridCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != GRID_TIMER_AUTOSCROLL) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  CPoint pt;
  if (!::GetCursorPos(&pt)) return;
  ScreenToClient(&pt);
  CRect rect;
  GetClientRect(rect);
  const int fixedHeight = GetFixedRowHeight();
  const int fixedWidth = GetFixedColumnWidth();
  if (pt.y > rect.bottom) {
    SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    OnSelecting(GetCellFromPt(CPoint(std::clamp<int>(pt.x, rect.left, rect.right), rect.bottom)));
  } else if (pt.y < fixedHeight) {
    SendMessage(WM_KEYDOWN, VK_UP, 0);
    // One pixel below the fixed rows lies the first row that scrolls.
    OnSelecting(GetCellFromPt(CPoint(pt.x, fixedHeight + 1)));
  }
  // Tested apart from the vertical direction, so a pointer beyond a corner scrolls both ways in
  // one tick.
  if (pt.x > rect.right) {
    SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    OnSelecting(GetCellFromPt(CPoint(rect.right, std::clamp<int>(pt.y, rect.top, rect.bottom))));
  } else if (pt.x < fixedWidth) {
    SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    OnSelecting(GetCellFromPt(CPoint(fixedWidth + 1, pt.y)));
  }
}

BOOL CGridCtrl::OnMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*pt*/) {
  const BOOL byPage = m_nRowsPerWheelNotch == WHEEL_PAGESCROLL;
  // A notch is 120, so 3 rows per notch give 3 steps, and a turn of -240 gives -6. Multiplying
  // first keeps part of a notch: 60 still gives 1 row, while by page it gives 0.
  const int steps = byPage ? zDelta / WHEEL_DELTA : zDelta * static_cast<int>(m_nRowsPerWheelNotch) / WHEEL_DELTA;
  const UINT code = zDelta > 0 ? (byPage ? SB_PAGEUP : SB_LINEUP) : (byPage ? SB_PAGEDOWN : SB_LINEDOWN);
  // The sign of the turn is already in the scroll code, so only the number of steps counts here.
  for (int i = 0; i < std::abs(steps); ++i) PostMessage(WM_VSCROLL, code, 0);
  return TRUE;
}
