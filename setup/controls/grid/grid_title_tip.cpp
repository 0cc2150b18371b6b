/*
 * Shows the whole text of a cell in a small popup when the cell is too narrow for it. Show
 * measures the text, places and draws the popup and captures the mouse, so later movements arrive
 * here even outside it. OnMouseMove hides the tip once the pointer leaves m_rectHover. Movements
 * and clicks the tip receives are posted on to the window beneath, and keys go to the parent, so
 * the grid keeps working under the tip.
 */
#include "setup/controls/grid/grid_title_tip.h"

#include "platform/kernel/kernel_time.h"

BEGIN_MESSAGE_MAP(CGridTitleTip, CWnd)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

BOOL RegisterTitleTipClass() {
  WNDCLASS wndcls{};
  if (::GetClassInfo(nullptr, TITLETIP_CLASSNAME, &wndcls)) return TRUE;
  // Without CS_DBLCLKS the tip receives two WM_LBUTTONDOWN messages for a double click, which
  // ForwardButton turns into one.
  wndcls.style = CS_SAVEBITS;
  wndcls.lpfnWndProc = ::DefWindowProc;
  wndcls.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wndcls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_INFOBK + 1));
  wndcls.lpszClassName = TITLETIP_CLASSNAME;
  return ::RegisterClass(&wndcls) != 0;
}

LPARAM PointParam(CPoint point) { return MAKELPARAM(point.x, point.y); }

}  // namespace

CGridTitleTip::CGridTitleTip() : m_dwDblClickMsecs(::GetDoubleClickTime()) { RegisterTitleTipClass(); }

CGridTitleTip::~CGridTitleTip() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

// The popup gets no parent window from the system; m_pParentWnd only serves for coordinates, the
// font and forwarding. If the window already exists, the first parent is kept.
BOOL CGridTitleTip::Create(CWnd* pParentWnd) {
  if (::IsWindow(m_hWnd)) return TRUE;
  m_pParentWnd = pParentWnd;
  m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TITLETIP_CLASSNAME, nullptr, WS_POPUP | WS_BORDER,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr);
  return m_bCreated;
}

BOOL CGridTitleTip::DestroyWindow() {
  m_bCreated = FALSE;
  return CWnd::DestroyWindow();
}

void CGridTitleTip::Hide() {
  if (!::IsWindow(m_hWnd)) return;
  // Only the tip's own capture is released, never one another window has taken.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ShowWindow(SW_HIDE);
}

void CGridTitleTip::Show(CRect rectTitle, LPCSTR lpszTitleText, int xoffset, LPRECT lpHoverRect,
                         const LOGFONT* lpLogFont, COLORREF crTextClr, COLORREF crBackClr) {
  if (!m_pParentWnd || (!::IsWindow(m_hWnd) && !Create(m_pParentWnd))) return;
  // A visible tip is not moved to another cell; Hide has to come first.
  if (rectTitle.IsRectEmpty() || IsWindowVisible()) return;

  // Kept on the screen until the tip stands on its cell: in the tip's own
  // coordinates the area depends on where the tip is.
  CRect hoverOnScreen = lpHoverRect ? CRect(*lpHoverRect) : rectTitle;
  // PtInRect leaves out the right and bottom edges, so one pixel is added to each.
  hoverOnScreen.right++;
  hoverOnScreen.bottom++;
  m_pParentWnd->ClientToScreen(hoverOnScreen);

  // A program in the background shows no tips.
  if (!::GetFocus()) return;

  // The cell in the tip's coordinates, one pixel larger: a width of 80 and an offset of 4 give
  // left -5 and right 76.
  m_rectTitle.SetRect(-xoffset - 1, -1, rectTitle.Width() - xoffset, rectTitle.Height() + 1);
  // Converted only after the hover area was copied from it, or that area would be converted twice.
  m_pParentWnd->ClientToScreen(rectTitle);

  CClientDC dc(this);
  CString strTitle(" ");
  strTitle += lpszTitleText ? lpszTitleText : "";
  strTitle += " ";
  CFont font;
  CFont* pOldFont;
  if (lpLogFont && font.CreateFontIndirect(lpLogFont)) {
    pOldFont = dc.SelectObject(&font);
  } else {
    pOldFont = dc.SelectObject(m_pParentWnd->GetFont());
  }
  CSize size = dc.GetTextExtent(strTitle);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  size.cx += tm.tmOverhang;

  CRect rectDisplay = rectTitle;
  rectDisplay.left += xoffset;
  rectDisplay.right = rectDisplay.left + size.cx + xoffset;
  // The tip appears only if the text does not fit. With a cell from 100 to 180 and an offset of 4,
  // a text 70 wide ends at 178, beyond 176, and is shown; one 68 wide ends at 176 and is not.
  if (rectDisplay.right > rectTitle.right - xoffset) {
    // SWP_NOACTIVATE leaves the activation and the focus where they are.
    SetWindowPos(&wndTop, rectDisplay.left, rectDisplay.top, rectDisplay.Width(), rectDisplay.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_rectHover = hoverOnScreen;
    ScreenToClient(m_rectHover);
    if (crBackClr != CLR_DEFAULT) {
      CBrush backBrush(crBackClr);
      CBrush* pOldBrush = dc.SelectObject(&backBrush);
      CRect rect;
      dc.GetClipBox(&rect);
      dc.PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATCOPY);
      dc.SelectObject(pOldBrush);
    }
    if (crTextClr != CLR_DEFAULT) dc.SetTextColor(crTextClr);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 0, strTitle);
    ::SetCapture(m_hWnd);
  }
  // The local font is destroyed before the DC, so it must not still be selected then.
  dc.SelectObject(pOldFont);
}

// When the tip itself lies under the point, or no window does, the parent is taken.
CWnd* CGridTitleTip::WindowBelow(CPoint screenPoint) const {
  CWnd* pWnd = CWnd::FromHandle(::WindowFromPoint(screenPoint));
  return (!pWnd || pWnd->GetSafeHwnd() == m_hWnd) ? m_pParentWnd : pWnd;
}

void CGridTitleTip::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_rectHover.PtInRect(point)) return;
  Hide();
  ClientToScreen(&point);
  CWnd* pWnd = WindowBelow(point);
  if (!pWnd) return;
  // The hit test takes screen coordinates, and so does the non-client message below; only the
  // client message needs them converted.
  const LRESULT hitTest = pWnd->SendMessage(WM_NCHITTEST, 0, PointParam(point));
  if (hitTest == HTCLIENT) {
    pWnd->ScreenToClient(&point);
    pWnd->PostMessage(WM_MOUSEMOVE, nFlags, PointParam(point));
  } else {
    pWnd->PostMessage(WM_NCMOUSEMOVE, static_cast<WPARAM>(hitTest), PointParam(point));
  }
}

void CGridTitleTip::ForwardButton(MSG* pMsg) {
  UINT message = pMsg->message;
  bool doubleClick = false;
  if (message == WM_LBUTTONDOWN) {
    const DWORD now = ::GetTickCount();
    // The unsigned difference stays right when the tick count wraps round: from 0xFFFFFFFB to 5 it
    // gives 10.
    doubleClick = now - m_dwLastLButtonDown <= m_dwDblClickMsecs;
    m_dwLastLButtonDown = now;
  }
  // The casts keep the sign, as a captured mouse can be left of or above the tip.
  CPoint point(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
  ClientToScreen(&point);
  CWnd* pWnd = WindowBelow(point);
  if (!pWnd) return;
  const LRESULT hitTest = pWnd->SendMessage(WM_NCHITTEST, 0, PointParam(point));
  WPARAM wParam = pMsg->wParam;
  if (hitTest == HTCLIENT) {
    pWnd->ScreenToClient(&point);
  } else {
    message = message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN
              : message == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                          : WM_NCMBUTTONDOWN;
    wParam = static_cast<WPARAM>(hitTest);
  }
  Hide();
  // Holds for the client area only; over a frame or title bar the message has already become its
  // non-client form.
  if (doubleClick && message == WM_LBUTTONDOWN) message = WM_LBUTTONDBLCLK;
  pWnd->PostMessage(message, wParam, PointParam(point));
}

BOOL CGridTitleTip::PreTranslateMessage(MSG* pMsg) {
  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      ForwardButton(pMsg);
      // The message is consumed here, since a copy has been posted on.
      return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Hide();
      if (m_pParentWnd) m_pParentWnd->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    default:
      break;
  }
  // No window of this thread has the focus any more, so the tip goes and the message is dropped.
  if (!::GetFocus()) {
    Hide();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}
