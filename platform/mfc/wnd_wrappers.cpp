// CWnd: the window functions as members.
#include "platform/mfc/wnd.h"
#include "platform/mfc/handle_wrappers.h"
#include "platform/mfc/wnd_map.h"
#include "platform/ui/menu/menu.h"

using dvr::mfc::FindPermanent;

// Gives the window functions as members that act on m_hWnd. Most are plain calls; where the system
// returns a window handle, FromHandle turns it into an object. The rest add small rules of their
// own: null arguments accepted as no window, text sized before it is copied, style bits written
// only if they change, and rectangles mapped corner by corner. The only state used here is m_hWnd
// and the owner handle kept by SetOwner.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

// Success means only that the message was queued; it has not been handled yet.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendNotifyMessage(m_hWnd, message, wParam, lParam);
}

// Walks the direct children and, with bDeep, each child's own subtree after the child itself. With
// bOnlyPerm only windows with a bound object get the message, but the walk still goes down through
// the others to reach bound windows below them.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) const {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;) {
    // The next sibling first: a handler may destroy the child.
    HWND next = ::GetWindow(child, GW_HWNDNEXT);
    if (!bOnlyPerm) {
      ::SendMessage(child, message, wParam, lParam);
    } else if (CWnd* wnd = FindPermanent(child)) {
      wnd->WindowProc(message, wParam, lParam);
    }
    // Checked again because the message just delivered may have destroyed the child.
    if (bDeep && ::IsWindow(child)) CWnd(child).SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
    child = next;
  }
}

// --- tree ---

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

// A null parent makes the window a child of the desktop. The result is the former parent, not the
// new one.
CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
  return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : HWND()));
}

CWnd* CWnd::GetTopLevelParent() const {
  HWND top = m_hWnd;
  if (!top) return nullptr;
  // The style is tested before each step up because GetParent returns the owner for a popup:
  // without the test the walk would leave a dialog for the frame that owns it.
  while (::GetWindowLong(top, GWL_STYLE) & WS_CHILD) {
    HWND parent = ::GetParent(top);
    if (!parent) break;
    top = parent;
  }
  return FromHandle(top);
}

// Without an owner set by SetOwner the parent stands in. The owner is kept as a handle, so an
// owner object that goes away leaves no dangling pointer here.
CWnd* CWnd::GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }

void CWnd::SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : HWND(); }

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
  if (phWnd) *phWnd = ::GetDlgItem(m_hWnd, nID);
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

// Returns the previous id, as SetWindowLongPtr does.
int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, nID)); }

BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd ? ::IsChild(m_hWnd, pWnd->m_hWnd) : FALSE; }

// --- state ---

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
// Nonzero means the window was disabled before the call, not that the call succeeded.
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
  int length = ::GetWindowTextLength(m_hWnd);
  if (length <= 0) {
    rString.Empty();
    return;
  }
  // One more than the length for the terminating null: a text of 5 characters needs 6, and the
  // same 6 is passed as the limit.
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  int copied = ::GetWindowText(m_hWnd, buffer.data(), length + 1);
  // The count actually copied decides the length, since the text may have changed or the length
  // been an overestimate; a failed copy gives an empty string.
  rString = CString(buffer.data(), copied > 0 ? copied : 0);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

namespace {

// Returns TRUE only if the bits really changed; FALSE covers both an invalid window and a style
// that was already right.
BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
  if (!::IsWindow(hwnd)) return FALSE;
  auto old = static_cast<DWORD>(::GetWindowLong(hwnd, index));
  // Bits are removed first and added second, so a bit in both masks ends up set. Old 0x50000000,
  // remove 0x10000000, add 0x00800000 gives 0x40800000.
  DWORD changed = (old & ~remove) | add;
  if (changed == old) return FALSE;
  ::SetWindowLong(hwnd, index, static_cast<LONG>(changed));
  // The window keeps its place, size and order; the call only carries the caller's flags, such as
  // SWP_FRAMECHANGED, without which a changed frame style isn't applied to the frame.
  if (flags) ::SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// The result is the window that had the focus before.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

// --- geometry ---

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

// A rectangle holds edges, the window function wants a size: {10, 20, 110, 70} becomes position
// 10, 20 and size 100 by 50. Null is ignored.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  if (lpRect) MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

// A null pWndInsertAfter equals HWND_TOP, so the window goes to the top of the order unless nFlags
// has SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND(), x, y, cx, cy, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

namespace {

// A rectangle's corners mapped as two points.
void MapRect(HWND from, HWND to, LPRECT rect) {
  if (!rect) return;
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  if (!::MapWindowPoints(from, to, corners, 2) && GetLastError() != ERROR_SUCCESS) return;
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

// A null window stands for screen coordinates in the mapping.
void CWnd::ClientToScreen(LPRECT lpRect) const { MapRect(m_hWnd, HWND(), lpRect); }
void CWnd::ScreenToClient(LPRECT lpRect) const { MapRect(HWND(), m_hWnd, lpRect); }

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
  ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : HWND(), lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const { MapRect(m_hWnd, pwndTo ? pwndTo->m_hWnd : HWND(), lpRect); }

// --- scroll bars and the system menu ---

int CWnd::GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }

// The highest position the thumb can reach, which is below nMax once there is a page size. It is 0
// if the scroll bar's data can't be read.
int CWnd::GetScrollLimit(int nBar) const {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  if (!::GetScrollInfo(m_hWnd, nBar, &info)) return 0;
  // With range 0 to 99 and page 10 the last page starts at 99 - 9 = 90. A page of 0 takes nothing
  // off.
  const int limit = info.nMax - (info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0);
  // A page larger than the range would put the limit below the start: range 0 to 5 with page 20
  // gives -14, so nMin is returned.
  return limit > info.nMin ? limit : info.nMin;
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
  return dvr::mfc::MenuFromHandle(::GetSystemMenu(m_hWnd, bRevert));
}
