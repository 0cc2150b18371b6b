/*
 * Paints a panel from what its setters stored: SetBitmap keeps a copy of the pattern and switches
 * the paint mode, SetTextPos keeps the caption's pointer and place. OnPaint reads these afresh
 * each time and draws the pattern first, then the caption over it. Neither setter asks for a
 * repaint, so a change shows at the next one.
 */
#include "setup/controls/skin_panel.h"

#include <cstring>

#include "setup/controls/skin_cutout.h"

BEGIN_MESSAGE_MAP(CSkinPanel, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinPanel::~CSkinPanel() {
  // Destroying the window here, before the members go, keeps the font and the bitmap alive for as
  // long as the window exists.
  if (m_hWnd) DestroyWindow();
}

int CSkinPanel::SetBitmap(HBITMAP hSource, const RECT* pPiece) {
  m_bHasBackground = corvane::controls::CopySkinCutout(this, hSource, pPiece, m_Background);
  // The paint mode is left as it was; OnPaint also tests the bitmap's handle, so kPattern alone
  // fills nothing.
  if (!pPiece) return 0;
  m_nPaintMode = kPattern;
  m_nBackWidth = pPiece->right - pPiece->left;
  m_nBackHeight = pPiece->bottom - pPiece->top;
  return 1;
}

int CSkinPanel::SetTextPos(int x, int y, LPCSTR lpszCaption) {
  if (x < 0) return 0;
  m_nTextX = x;
  if (y < 0) return 0;
  m_nTextY = y;
  m_pszCaption = lpszCaption;
  return 1;
}

void CSkinPanel::SetFont(CFont* pFont, BOOL bRedraw) { m_Font.Use(pFont, *this, bRedraw); }

BOOL CSkinPanel::SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw) {
  return m_Font.Build(pLogFont, *this, bRedraw);
}

void CSkinPanel::OnPaint() {
  CPaintDC dc(this);
  if (m_nPaintMode == kPattern && m_Background.m_hObject) {
    CRect client;
    GetClientRect(&client);
    CBrush pattern;
    pattern.CreatePatternBrush(&m_Background);
    dc.FillRect(&client, &pattern);
  }
  dc.SetBkMode(TRANSPARENT);
  if (!m_pszCaption) return;
  HGDIOBJ oldFont = m_Font.Handle() ? dc.SelectObject(static_cast<HGDIOBJ>(m_Font.Handle())) : nullptr;
  const int length = static_cast<int>(std::strlen(m_pszCaption));
  dc.SetTextColor(RGB(255, 255, 255));
  // The white copy has to come first, since the black text one pixel higher is drawn over it.
  dc.TextOut(m_nTextX, m_nTextY + 1, m_pszCaption, length);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.TextOut(m_nTextX, m_nTextY, m_pszCaption, length);
  if (oldFont) dc.SelectObject(oldFont);
}
