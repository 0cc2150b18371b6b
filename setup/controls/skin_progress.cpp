// CSkinProgress: messages, snake mode and text settings.
#include "setup/controls/skin_progress.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Both colour messages answer this whatever the colour was before, so a sender cannot use the
// answer to restore the old one.
constexpr LRESULT kDefaultColor = static_cast<LRESULT>(0xFF000000u);
}

BEGIN_MESSAGE_MAP(CSkinProgress, CProgressCtrl)
  ON_MESSAGE(PBM_SETBARCOLOR, &CSkinProgress::OnSetBarColor)
  ON_MESSAGE(PBM_SETBKCOLOR, &CSkinProgress::OnSetBkColor)
  ON_MESSAGE(PBM_SETSTEP, &CSkinProgress::OnSetStep)
  ON_MESSAGE(PBM_SETPOS, &CSkinProgress::OnSetPos)
  ON_MESSAGE(PBM_DELTAPOS, &CSkinProgress::OnDeltaPos)
  ON_MESSAGE(PBM_STEPIT, &CSkinProgress::OnStepIt)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinProgress::CSkinProgress()
    : m_Colors(2, ::GetSysColor(COLOR_ACTIVECAPTION)),
      m_crBackground(::GetSysColor(COLOR_BTNFACE)),
      m_crBarText(::GetSysColor(COLOR_CAPTIONTEXT)),
      m_crBackgroundText(::GetSysColor(COLOR_BTNTEXT)),
      m_rcBorders(0, 0, 0, 0) {}

CSkinProgress::~CSkinProgress() {
  if (m_hWnd) DestroyWindow();
}

void CSkinProgress::SetText(LPCSTR lpszFormat, DWORD dwTextStyle) {
  // The text and its style bits are kept in the window itself, so a call before the window exists
  // has no effect.
  if (!m_hWnd) return;
  if (lpszFormat && *lpszFormat && dwTextStyle) {
    ModifyStyle(kTextMask, dwTextStyle & kTextMask);
    SetWindowText(lpszFormat);
  } else {
    ModifyStyle(kTextMask, 0);
    SetWindowText("");
  }
  Invalidate(FALSE);
}

void CSkinProgress::SetFont(CFont* pFont, BOOL bRedraw) { m_Font.Use(pFont, *this, bRedraw); }

BOOL CSkinProgress::SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw) {
  return m_Font.Build(pLogFont, *this, bRedraw);
}

// The order is the control's own font, then the one the parent answers to WM_GETFONT, asked anew
// each time; null leaves the DC's font in use.
HFONT CSkinProgress::TextFont() const {
  if (m_Font.Handle()) return m_Font.Handle();
  HWND parent = ::GetParent(m_hWnd);
  return parent ? reinterpret_cast<HFONT>(::SendMessage(parent, WM_GETFONT, 0, 0)) : nullptr;
}

// --- messages ---

LRESULT CSkinProgress::OnSetBarColor(WPARAM wParam, LPARAM lParam) {
  const auto start = static_cast<COLORREF>(lParam);
  // lParam is the colour at the bar's origin and wParam the one at its end. A wParam of 0 means a
  // single colour, so black cannot be given as the end colour this way.
  m_Colors = {start, wParam ? static_cast<COLORREF>(wParam) : start};
  Invalidate(FALSE);
  return kDefaultColor;
}

LRESULT CSkinProgress::OnSetBkColor(WPARAM, LPARAM lParam) {
  m_crBackground = static_cast<COLORREF>(lParam);
  Invalidate(FALSE);
  return kDefaultColor;
}

LRESULT CSkinProgress::OnSetStep(WPARAM wParam, LPARAM) {
  // The step is kept twice: snake mode moves by m_nStep, while outside it the control steps by its
  // own copy, which Default sets.
  m_nStep = static_cast<int>(wParam);
  return Default();
}

LRESULT CSkinProgress::OnSetPos(WPARAM wParam, LPARAM) {
  LRESULT result = 0;
  return SetSnakePos(result, static_cast<int>(wParam), FALSE) ? result : Default();
}

LRESULT CSkinProgress::OnDeltaPos(WPARAM wParam, LPARAM) {
  LRESULT result = 0;
  return SetSnakePos(result, static_cast<int>(wParam), TRUE) ? result : Default();
}

LRESULT CSkinProgress::OnStepIt(WPARAM, LPARAM) {
  LRESULT result = 0;
  return SetSnakePos(result, m_nStep, TRUE) ? result : Default();
}

// OnPaint covers the whole client area from its bitmap, so erasing first would only flicker.
BOOL CSkinProgress::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CSkinProgress::SetSnakePos(LRESULT& result, int nPos, BOOL bIncrement) {
  if (!(GetStyle() & kSnake)) return FALSE;
  int lower = 0, upper = 0;
  GetRange(lower, upper);
  // Sums are made in 64 bits so that a position near the int limits cannot overflow.
  long long next = nPos;
  if (bIncrement) {
    long long current = GetPos();
    // The control's own position stops at upper while the snake's head
    // runs on beyond it; the tail tells where the head really is.
    if (current == upper && current - m_nTailPos < m_nTailSize) current = m_nTailPos + m_nTailSize;
    // The sign of the amount is dropped, so a negative delta also moves the snake forwards.
    next = current + std::llabs(static_cast<long long>(nPos));
  }
  // The head may run a snake's length past upper, until the tail has arrived there. With range 0
  // to 100 and size 40 the end is 140. A step of 10 from there gives 150, which becomes 150 - 140
  // = 10, and the direction turns.
  const long long end = static_cast<long long>(upper) + m_nTailSize;
  if (next > end) {
    next = std::min(next - (static_cast<long long>(upper) - lower + m_nTailSize), end);
    ModifyStyle(GetStyle() & kReversed, ~GetStyle() & kReversed);
  } else if (next >= upper) {
    // From upper on the control's own position no longer changes, so the moving tail needs a
    // repaint of its own.
    Invalidate(FALSE);
  }
  // The tail is set before PBM_SETPOS goes out, so a repaint that message causes already finds the
  // new one. It never lies below lower, which makes the snake grow out of the edge.
  m_nTailPos = static_cast<int>(std::max<long long>(next - m_nTailSize, lower));
  result = DefWindowProc(PBM_SETPOS, static_cast<WPARAM>(static_cast<int>(next)), 0);
  return TRUE;
}
