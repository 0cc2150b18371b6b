// Scroll bars, scroll positions, scrolling and size changes.
#include <algorithm>

#include "setup/controls/grid/grid_ctrl.h"

// Keeps the scroll bars in step with the grid's size and moves the view when they are used.
// ResetScrollBars works out which bars are needed and stores their ranges in m_nHScrollMax and
// m_nVScrollMax; ScrollAlong serves both directions and uses those ranges to turn a bar code into
// a new position. Positions are pixels of data, not cell numbers, and are held by the window's own
// scroll bars; without a window they read as 0.
int CGridCtrl::GetScrollPosition(int nBar, BOOL bGetTrackPos) {
  if (!::IsWindow(m_hWnd)) return 0;
  SCROLLINFO si{};
  si.cbSize = sizeof(SCROLLINFO);
  si.fMask = bGetTrackPos ? SIF_TRACKPOS : SIF_POS;
  if (!::GetScrollInfo(m_hWnd, nBar, &si)) return 0;
  return bGetTrackPos ? si.nTrackPos : si.nPos;
}

BOOL CGridCtrl::SetScrollPosition(int nBar, int nPos, BOOL bRedraw) {
  // Reset even without a window, so that no top-left cell kept for an old position survives.
  m_idTopLeftCell = GridCellId();
  if (!::IsWindow(m_hWnd)) return FALSE;
  SCROLLINFO si{};
  si.cbSize = sizeof(SCROLLINFO);
  si.fMask = SIF_POS;
  si.nPos = nPos;
  ::SetScrollInfo(m_hWnd, nBar, &si, bRedraw);
  return TRUE;
}

void CGridCtrl::ShowScrollBar(int nBar, BOOL bShow) {
  if (!::IsWindow(m_hWnd)) return;
  ::ShowScrollBar(m_hWnd, nBar, bShow);
  // Bit 1 stands for the horizontal bar and bit 2 for the vertical one; SB_BOTH touches both.
  const int bits = nBar == SB_HORZ ? 1 : nBar == SB_VERT ? 2 : 3;
  m_nBarState = bShow ? (m_nBarState | bits) : (m_nBarState & ~bits);
}

void CGridCtrl::ResetScrollBars() {
  m_idTopLeftCell = GridCellId();
  if (!WindowReady()) return;
  // The shown bars' room is added back: the rule starts from the area
  // without bars.
  CRect rect;
  GetClientRect(rect);
  if (rect.IsRectEmpty()) return;
  if (GetStyle() & WS_VSCROLL) rect.right += ::GetSystemMetrics(SM_CXVSCROLL);
  if (GetStyle() & WS_HSCROLL) rect.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
  rect.left += GetFixedColumnWidth();
  rect.top += GetFixedRowHeight();
  if (rect.left >= rect.right || rect.top >= rect.bottom) {
    ShowScrollBar(SB_BOTH, FALSE);
    m_nHScrollMax = m_nVScrollMax = 0;
    return;
  }
  const long dataHeight = GetTotalHeight() - GetFixedRowHeight();
  const long dataWidth = GetTotalWidth() - GetFixedColumnWidth();
  CRect available = rect;
  if (dataHeight > available.Height()) available.right -= ::GetSystemMetrics(SM_CXVSCROLL);
  // Width is tested after the vertical bar has taken its room. An area of 200 by 100 with data of
  // 190 by 150 and a 17-pixel bar leaves 183, so a horizontal bar is needed too.
  if (dataWidth > available.Width()) available.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);

  const BOOL vertical = available.Height() < dataHeight;
  const BOOL horizontal = available.Width() < dataWidth;
  ShowScrollBar(SB_VERT, vertical);
  ShowScrollBar(SB_HORZ, horizontal);
  // Ranges are inclusive, hence the 1 taken off: 500 pixels of data with a page of 100 scroll from
  // 0 to 400.
  m_nVScrollMax = vertical ? static_cast<int>(dataHeight) - 1 : 0;
  m_nHScrollMax = horizontal ? static_cast<int>(dataWidth) - 1 : 0;

  SCROLLINFO si{};
  si.cbSize = sizeof(SCROLLINFO);
  si.fMask = SIF_PAGE | SIF_RANGE;
  si.nMin = 0;
  si.nMax = m_nHScrollMax;
  si.nPage = m_nHScrollMax > 0 ? static_cast<UINT>(available.Width()) : 0;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
  // The extra flags reach the vertical bar alone, as the horizontal one is already set.
  si.fMask |= m_nVScrollInfoMask;
  si.nMax = m_nVScrollMax;
  si.nPage = m_nVScrollMax > 0 ? static_cast<UINT>(available.Height()) : 0;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* /*pScrollBar*/) { ScrollAlong(SB_HORZ, nSBCode); }

void CGridCtrl::OnVScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* /*pScrollBar*/) { ScrollAlong(SB_VERT, nSBCode); }

void CGridCtrl::ScrollAlong(int nBar, UINT nSBCode) {
  EndEditing();
  const bool horz = nBar == SB_HORZ;
  auto size = [&](int i) { return LineSize(i, horz); };
  const int count = horz ? m_nCols : m_nRows;
  const int fixedCount = horz ? m_nFixedCols : m_nFixedRows;
  const int fixedExtent = horz ? GetFixedColumnWidth() : GetFixedRowHeight();
  const int maximum = horz ? m_nHScrollMax : m_nVScrollMax;
  const GridCellId topLeft = GetFirstScrollCell();
  const int first = horz ? topLeft.col : topLeft.row;
  const int pos = GetScrollPosition(nBar);
  CRect client;
  GetClientRect(client);
  const int page = (horz ? client.Width() : client.Height()) - fixedExtent;

  int newPos = pos;
  switch (nSBCode) {
    case SB_LINEDOWN:  // SB_LINERIGHT
      if (pos < maximum) {
        int i = first;
        while (i < count - 1 && size(i) == 0) ++i;
        newPos = pos + std::max(size(i), 0);
      }
      break;
    case SB_LINEUP:  // SB_LINELEFT
      if (pos > 0) {
        int i = first - 1;
        while (i >= fixedCount && size(i) == 0) --i;
        newPos = i >= fixedCount ? std::max(0, pos - size(i)) : 0;
      }
      break;
    case SB_PAGEDOWN:
      if (pos < maximum) newPos = std::min(maximum, pos + page);
      break;
    case SB_PAGEUP:
      if (pos > 0) newPos = std::max(0, pos - page);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The tracking position is read from the bar, since the one in the message carries only 16
      // bits.
      SetScrollPosition(nBar, GetScrollPosition(nBar, TRUE));
      if (GetFirstScrollCell() != topLeft) Refresh();
      return;
    }
    case SB_TOP:  // SB_LEFT
      if (pos > 0) {
        SetScrollPosition(nBar, 0);
        Refresh();
      }
      return;
    case SB_BOTTOM:  // SB_RIGHT
      if (pos < maximum) {
        // The system clamps this to the start of the last full page.
        SetScrollPosition(nBar, maximum);
        Refresh();
      }
      return;
    default:
      return;
  }
  if (newPos == pos) return;
  SetScrollPosition(nBar, newPos);
  // Near the end the system may clamp the request back to the old position; nothing has moved
  // then, so nothing is repainted.
  if (GetScrollPosition(nBar) == pos || !WindowReady()) return;
  // Fixed cells along the scrolled direction stay in place and are left out; the other headings
  // move with the data.
  CRect moved = client;
  (horz ? moved.left : moved.top) = fixedExtent;
  InvalidateRect(moved, TRUE);
}

void CGridCtrl::OnSize(UINT nType, int cx, int cy) {
  // Hiding or showing a scroll bar may size the window again.
  static BOOL s_bInside = FALSE;
  if (s_bInside) return;
  s_bInside = TRUE;
  EndEditing();
  CWnd::OnSize(nType, cx, cy);
  ResetScrollBars();
  // Must be reached once the flag is set, or later size messages would be ignored.
  s_bInside = FALSE;
}
