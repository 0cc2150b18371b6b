/*
 * Runs a delayed help tip from mouse positions and one timer. RelayMouse hides the tip, finds the
 * tool under the point and starts the timer; OnTimer then sizes the window, marks it visible and
 * shows it, and OnPaint draws the text. These steps share m_nCurrentTool and m_ptLast, which keep
 * the last tool entered even after the mouse has left it. Create has to come first, as RelayMouse
 * does nothing without a window.
 */
#include "setup/controls/tool_tip_wnd.h"

#include <string>
#include <vector>

namespace {

constexpr char kFontFace[] = "MS Sans Serif";
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL;

// The text's lines, broken at carriage returns; the line feed of a CR LF
// pair belongs to the break, not to the next line.
std::vector<std::string> Lines(const CString& text) {
  // Starts with one line, so even an empty text yields one and SizeToText has something to
  // measure. "a\r\nb" gives "a" and "b".
  std::vector<std::string> lines(1);
  const char* p = text.GetString();
  for (; *p; ++p) {
    if (*p == '\r') {
      lines.emplace_back();
      // Reading p[1] stays within the string: at worst it is the terminating zero.
      if (p[1] == '\n') ++p;
    } else {
      lines.back() += *p;
    }
  }
  return lines;
}

// Unlike PtInRect, this leaves out all four edges: a tool from 10 to 110 takes x from 11 to 109.
bool StrictlyInside(const CRect& r, int x, int y) {
  return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

}  // namespace

BEGIN_MESSAGE_MAP(CToolTipWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CToolTipWnd::~CToolTipWnd() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CToolTipWnd::Create(CWnd* pOwner) {
  HWND owner = pOwner ? pOwner->GetSafeHwnd() : HWND();
  // The 10 by 10 size is provisional; SizeToText replaces it before the tip is shown.
  if (!CreateEx(0, AfxRegisterWndClass(0), "ITS ME", WS_POPUP, 0, 0, 10, 10, owner, nullptr)) return FALSE;
  ShowWindow(SW_HIDE);
  return TRUE;
}

void CToolTipWnd::AddTool(int left, int top, int right, int bottom, LPCSTR text) {
  m_Tools.push_back(ToolItem{CRect(left, top, right, bottom), CString(text ? text : "")});
}

void CToolTipWnd::RelayMouse(int x, int y) {
  if (!GetSafeHwnd()) return;
  // m_ptLast and m_nCurrentTool change together below, so this matches only the starting point (0,
  // 0) before any tool is entered.
  if (m_nCurrentTool == kNoTool && m_ptLast == CPoint(x, y)) return;
  // Stopped before the search, so leaving all tools also cancels a tip that is still waiting.
  KillTimer(kShowTimer);
  Hide();
  // Where tools overlap, the one added first wins.
  for (std::size_t i = 0; i < m_Tools.size(); ++i) {
    if (!StrictlyInside(m_Tools[i].rect, x, y)) continue;
    m_ptLast = CPoint(x, y);
    m_nCurrentTool = static_cast<WORD>(i);
    SetTimer(kShowTimer, m_nDelay, nullptr);
    return;
  }
}

void CToolTipWnd::Hide() {
  if (m_bVisible) ShowWindow(SW_HIDE);
  m_bVisible = FALSE;
}

void CToolTipWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kShowTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // A window timer keeps firing until killed; this makes it fire once per rest.
  KillTimer(kShowTimer);
  if (m_nCurrentTool >= m_Tools.size()) return;
  // Sized before it shows, so the first paint is already the right box.
  SizeToText();
  // Set before the window shows, because OnPaint draws the text only when this is set.
  m_bVisible = TRUE;
  ShowWindow(SW_SHOW);
  UpdateWindow();
}

// The caller owns the font and must select the returned one back before its own is destroyed. A
// positive height is a cell height.
CFont* CToolTipWnd::SelectTipFont(CDC& dc, CFont& font) {
  font.CreateFont(m_nFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kFontFace);
  return dc.SelectObject(&font);
}

void CToolTipWnd::SizeToText() {
  // Relies on a valid m_nCurrentTool, which OnTimer has checked.
  const std::vector<std::string> lines = Lines(m_Tools[m_nCurrentTool].text);
  std::size_t longest = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].size() > lines[longest].size()) longest = i;
  }
  CClientDC dc(this);
  CFont font;
  CFont* oldFont = SelectTipFont(dc, font);
  const CSize extent = dc.GetTextExtent(lines[longest].c_str(), static_cast<int>(lines[longest].size()));
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  dc.SelectObject(oldFont);
  CRect box(m_ptLast.x, m_ptLast.y, m_ptLast.x + extent.cx,
            m_ptLast.y + metrics.tmHeight * static_cast<int>(lines.size()));
  // One pixel on each side for the frame. At (250, 30), three lines of height 20 and an extent of
  // 90 give 249 to 341 across and 29 to 91 down.
  box.InflateRect(1, 1);
  SetWindowPos(nullptr, box.left, box.top, box.Width(), box.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CToolTipWnd::OnPaint() {
  CPaintDC dc(this);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush brush(m_crBackground);
  CFont font;
  CFont* oldFont = SelectTipFont(dc, font);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  CRect client;
  GetClientRect(&client);
  dc.Rectangle(&client);
  dc.SetBkMode(TRANSPARENT);
  // Nothing to say before a tool has been entered.
  if (m_bVisible && m_nCurrentTool < m_Tools.size()) {
    const CString& text = m_Tools[m_nCurrentTool].text;
    dc.DrawText(text, text.GetLength(), &client, kTextFormat);
  }
  // Pen, brush and font are destroyed before dc, so they must be out of it by then.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldFont);
}
