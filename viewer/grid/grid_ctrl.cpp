// Construction, the window's set-up, the keyboard and the mouse.
#include "viewer/grid/grid_ctrl.h"

#include "viewer/grid/runtime_class.h"

namespace lyskor {

LYSKOR_IMPLEMENT_DYNCREATE(CGridCtrl, ::CGridCtrl::classCGridCtrl)

BEGIN_MESSAGE_MAP(CGridCtrl, ::CGridCtrl)
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_IME_CHAR, &CGridCtrl::OnImeChar)
END_MESSAGE_MAP()

namespace {

bool KeyHeld(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

// The shared constructor makes no cells: they must be the viewer's.
CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) : ::CGridCtrl(0, 0, 0, 0) {
  // OLE stays initialised for the thread once the grid began it.
  m_bMustUninitOLE = FALSE;
  m_bFocusPressSelects = TRUE;
  m_bStrictCaptureRange = TRUE;
  m_bMarkHeadingCells = TRUE;
  m_bBracketCacheHints = TRUE;
  m_nVScrollInfoMask = SIF_DISABLENOSCROLL;
  m_bHeadingCornerOnEveryPage = TRUE;
  SetDefaultCellType(RUNTIME_CLASS(CGridCell));
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
}

::CGridCell& CGridCtrl::VirtualModeCell() const {
  static CGridCell* s_pCell = new CGridCell;
  return *s_pCell;
}

CGridCellBase* CGridCtrl::CreateCell(int nRow, int nCol) {
  CGridCellBase* pCell = ::CGridCtrl::CreateCell(nRow, nCol);
  // Not the row above's format: a right-aligned row does not spread.
  if (CGridDefaultCell* pDefault = pCell ? pCell->GetDefaultCell() : nullptr) pCell->SetFormat(pDefault->GetFormat());
  return pCell;
}

// --- the window ---

void CGridCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  static bool s_busy = false;  // moving the window below may come back here
  if (s_busy) return;
  s_busy = true;
  m_TitleTip.SetParentWnd(this);
  ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  // A frame style takes effect when the window moves: one pixel larger on
  // every side and back.
  CRect rect;
  GetWindowRect(rect);
  if (CWnd* pParent = GetParent()) pParent->ScreenToClient(rect);
  rect.InflateRect(1, 1);
  MoveWindow(rect);
  rect.DeflateRect(1, 1);
  MoveWindow(rect);
  s_busy = false;
}

void CGridCtrl::OnSize(UINT nType, int cx, int cy) {
  m_DropTarget.Register(this);  // once; later calls are refused
  ::CGridCtrl::OnSize(nType, cx, cy);
}

// --- keyboard ---

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const int horz = GetScrollPosition(SB_HORZ), vert = GetScrollPosition(SB_VERT);
  ::CGridCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
  if (!::IsWindow(m_hWnd)) return;
  if (GetScrollPosition(SB_HORZ) != horz) SendMessage(WM_HSCROLL, SB_ENDSCROLL);
  if (GetScrollPosition(SB_VERT) != vert) SendMessage(WM_VSCROLL, SB_ENDSCROLL);
}

LRESULT CGridCtrl::OnImeChar(WPARAM wParam, LPARAM /*lParam*/) {
  if (!KeyHeld(VK_CONTROL) && m_MouseMode == MOUSE_NOTHING && wParam != VK_ESCAPE) {
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), static_cast<UINT>(wParam));
  }
  return 0;
}

// Tab walks over shown columns and wraps into the next (previous) shown
// row; the other keys move as the shared grid moves them.
GridCellId CGridCtrl::CellForKey(UINT nChar, BOOL bShift, BOOL bCtrl, BOOL& bWrapped, BOOL& bHandled) {
  if (nChar != VK_TAB) return ::CGridCtrl::CellForKey(nChar, bShift, bCtrl, bWrapped, bHandled);
  bWrapped = FALSE;
  bHandled = TRUE;
  GridCellId next = m_idCurrentCell;
  const int step = bShift ? -1 : 1;
  const int lastRow = m_nRows - 1, lastCol = m_nCols - 1;
  const int col = NearestShown(next.col, step, m_nFixedCols, lastCol, TRUE);
  if (col != next.col) {
    next.col = col;
    return next;
  }
  const int row = NearestShown(next.row, step, m_nFixedRows, lastRow, FALSE);
  if (row == next.row) {
    bHandled = FALSE;  // the last (first) cell: the focus stays
    return next;
  }
  const int outside = bShift ? lastCol + 1 : m_nFixedCols - 1;
  const int edge = NearestShown(outside, step, m_nFixedCols, lastCol, TRUE);
  next = GridCellId(row, edge == outside ? next.col : edge);
  bWrapped = TRUE;
  return next;
}

void CGridCtrl::SelectByKeyboard(const GridCellId& cell, BOOL bTakeAsStart) {
  SendMessageToParent(cell.row, cell.col, static_cast<int>(LVN_ITEMCHANGING));
  ::CGridCtrl::SelectByKeyboard(cell, bTakeAsStart);
  SendMessageToParent(cell.row, cell.col, static_cast<int>(LVN_ITEMCHANGED));
}

void CGridCtrl::OnDeleteKey() { ClearSelectedCells(); }

// SetFocusCell tells the parent nothing: the selection changes do.
void CGridCtrl::NotifyFocusLeaving(const GridCellId& /*cell*/) {}
void CGridCtrl::NotifyFocusEntered(const GridCellId& /*cell*/) {}

// --- mouse ---

BOOL CGridCtrl::InTextRect(const GridCellId& cell, const CPoint& point) {
  CGridCellBase* pCell = IsValid(cell) ? GetCell(cell.row, cell.col) : nullptr;
  CRect rect;
  return pCell && GetCellRect(cell, rect) && pCell->GetTextRect(rect) && rect.PtInRect(point);
}

BOOL CGridCtrl::PressPreparesEdit(const GridCellId& cell, const CPoint& point, UINT nFlags) {
  return !(nFlags & MK_CONTROL) && IsCellEditable(cell) && InTextRect(cell, point);
}

BOOL CGridCtrl::DoubleClickEdits(const GridCellId& cell, const CPoint& point) {
  return !IsCellFixed(cell.row, cell.col) && InTextRect(cell, point) &&
         (IsValid(m_LeftClickDownCell) || (m_bListMode && IsValid(cell)));
}

void CGridCtrl::NotifySelectionStarting(const GridCellId& cell) {
  SendMessageToParent(cell.row, cell.col, static_cast<int>(LVN_ITEMCHANGING));
}

void CGridCtrl::ClickFocusCell(const GridCellId& down, const CPoint& point) {
  const GridCellId focus = m_idCurrentCell;
  if (CGridCellBase* pCell = GetCell(focus.row, focus.col)) pCell->OnClick(GetClickOffset(focus.row, focus.col, point));
  SendMessageToParent(down.row, down.col, NM_CLICK);
}

void CGridCtrl::EndSelectionPress(const GridCellId& down, const CPoint& point) {
  SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, static_cast<int>(LVN_ITEMCHANGED));
  ClickFocusCell(down, point);
}

void CGridCtrl::EndUndraggedPress(const GridCellId& down, const CPoint& point) {
  ClickFocusCell(down, point);
  SendMessageToParent(down.row, down.col, static_cast<int>(LVN_ITEMCHANGING));
  ResetSelectedRange();
  SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, static_cast<int>(LVN_ITEMCHANGED));
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint,
                                 BOOL bSelectCells) {
  const HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
  ::CGridCtrl::SetSelectedRange(nMinRow, nMinCol, nMaxRow, nMaxCol, bForceRepaint, bSelectCells);
  ::SetCursor(previous);
}

void CGridCtrl::EnsureVisible(int nRow, int nCol) {
  const HWND focus = ::GetFocus();
  ::CGridCtrl::EnsureVisible(nRow, nCol);
  if (focus && ::GetFocus() != focus && ::IsWindow(focus)) ::SetFocus(focus);
}

}  // namespace lyskor
