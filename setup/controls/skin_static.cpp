/*
 * Draws a label from the text, colours, mode and font kept in the object, which is why the setters
 * also work before there is a window. SetText and the WM_SETTEXT handler share one path that
 * stores the text, passes it on to the window and asks for a repaint. An opaque label fills its
 * own area in OnPaint, while a transparent one relies on what its parent has painted beneath it.
 */
#include "setup/controls/skin_static.h"

BEGIN_MESSAGE_MAP(CSkinStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_ENABLE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_SETTEXT, &CSkinStatic::OnSetTextMessage)
END_MESSAGE_MAP()

CSkinStatic::~CSkinStatic() {
  if (m_hWnd) DestroyWindow();
}

BOOL CSkinStatic::Create(LPCSTR lpszText, const RECT& rect, CWnd* pParentWnd, UINT nID, BOOL bBorder,
                         int nBackgroundMode, int nAlignment) {
  const DWORD style = WS_CHILD | WS_VISIBLE | (bBorder ? WS_BORDER : 0);
  if (!CStatic::Create(lpszText ? lpszText : "", style, rect, pParentWnd, nID)) return FALSE;
  m_strText = lpszText ? lpszText : "";
  switch (nAlignment) {
    case kLeft: m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE; break;
    case kCenter: m_nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE; break;
    case kRight: m_nFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE; break;
    // The format keeps its value, 0 in a new object, which DrawText takes as top left with line
    // breaks.
    default: break;
  }
  m_nBkMode = nBackgroundMode == kTransparent ? kTransparent : kOpaque;
  return TRUE;
}

void CSkinStatic::Redraw(BOOL bRedraw) {
  if (bRedraw && m_hWnd) Invalidate(FALSE);
}

void CSkinStatic::SetBkColor(COLORREF color, BOOL bRedraw) {
  m_crBack = color;
  // The colour is painted only in opaque mode, so setting one switches the mode too.
  m_nBkMode = kOpaque;
  Redraw(bRedraw);
}

void CSkinStatic::SetTextColor(COLORREF color, BOOL bRedraw) {
  m_crText = color;
  Redraw(bRedraw);
}

void CSkinStatic::SetBkMode(int nMode, BOOL bRedraw) {
  if (nMode != kTransparent && nMode != kOpaque) return;
  m_nBkMode = nMode;
  Redraw(bRedraw);
}

// Calls the default window procedure directly: SetWindowText would come back through
// OnSetTextMessage to this method and never end.
void CSkinStatic::SetText(LPCSTR lpszText, BOOL bRedraw) {
  m_strText = lpszText ? lpszText : "";
  if (!m_hWnd) return;
  // The window text follows, for those who read it.
  CStatic::DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_strText.GetString()));
  if (!bRedraw) return;
  CWnd* parent = GetParent();
  if (m_nBkMode == kTransparent && parent) {
    // The parent paints its background again beneath the new text.
    CRect area;
    // The window rectangle is in screen coordinates, but InvalidateRect wants the parent's client
    // coordinates.
    GetWindowRect(&area);
    parent->ScreenToClient(&area);
    parent->InvalidateRect(&area, TRUE);
  } else {
    Invalidate(FALSE);
  }
}

// SetWindowText is SetText: a label that kept its old text on it would
// show nothing of what its caller set.
LRESULT CSkinStatic::OnSetTextMessage(WPARAM, LPARAM lParam) {
  SetText(reinterpret_cast<LPCSTR>(lParam), TRUE);
  return TRUE;
}

void CSkinStatic::SetFont(CFont* pFont, BOOL bRedraw) {
  m_Font.Use(pFont);
  Redraw(bRedraw);
}

BOOL CSkinStatic::SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw) {
  if (!m_Font.Build(pLogFont)) return FALSE;
  Redraw(bRedraw);
  return TRUE;
}

void CSkinStatic::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (m_nBkMode == kOpaque) dc.FillSolidRect(&client, m_crBack);
  // Without a font of its own the label draws in the device context's default font.
  HGDIOBJ oldFont = m_Font.Handle() ? dc.SelectObject(static_cast<HGDIOBJ>(m_Font.Handle())) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_crText);
  dc.DrawText(m_strText, &client, m_nFormat);
  if (oldFont) dc.SelectObject(oldFont);
}

void CSkinStatic::OnEnable(BOOL bEnable) {
  CStatic::OnEnable(bEnable);
  Invalidate(TRUE);
}

// Leaves the pixels alone, so that a transparent label keeps the parent's background under its
// text.
BOOL CSkinStatic::OnEraseBkgnd(CDC*) { return FALSE; }
