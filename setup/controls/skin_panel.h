// CSkinPanel: an area of a setup page filled with a pattern cut out of
// the skin picture, with an optional caption that has a white shadow one
// pixel below it.
//
// The pattern's pixels are copied at SetBitmap; the caption text is not:
// the caller keeps it alive as long as the panel (skin texts live as long
// as the skin). The window is made with CWnd::Create (a class of the
// library without background), so a panel without a pattern shows what
// lies beneath it.
//
// Threads: the window's thread only.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_font.h"

class CSkinPanel : public CWnd {
 public:
  CSkinPanel() = default;
  ~CSkinPanel() override;

  // With a rectangle: the panel is filled with that piece of hSource,
  // repeated (1). Without one: no pattern (0).
  int SetBitmap(HBITMAP hSource, const RECT* pPiece);
  // 0 and nothing changed when x < 0; 0 with only x kept when y < 0; else
  // 1 and the caption drawn at (x, y).
  int SetTextPos(int x, int y, LPCSTR lpszCaption);
  // The caller keeps the font alive.
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  BOOL SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw = TRUE);

  LPCSTR GetCaption() const { return m_pszCaption; }
  CPoint GetTextPos() const { return CPoint(m_nTextX, m_nTextY); }
  HFONT GetFontHandle() const { return m_Font.Handle(); }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  enum PaintMode { kPlain = 1, kPattern = 2 };

  BOOL m_bHasBackground = FALSE;
  int m_nBackHeight = 0;
  int m_nBackWidth = 0;
  CBitmap m_Background;
  int m_nPaintMode = kPlain;
  corvane::controls::SkinFont m_Font;
  int m_nTextY = 0;
  int m_nTextX = 0;
  LPCSTR m_pszCaption = nullptr;
};
