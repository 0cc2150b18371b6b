// CSkinStatic: a label of the setup pages, drawn transparently over the
// page's skin background or on a colour of its own.
//
// The text lives in the object; the window text follows it, and
// SetWindowText sets it as SetText does (redrawn). Alignment
// at Create: 1 left, 2 centred, 3 right, each on one vertically centred
// line; any other value draws from the top left, line breaks honoured.
// A transparent label that changes its text has its parent repaint the
// area beneath it (with erasing), so no remains of a longer text stay.
// Operations on an object without a window only store their values.
//
// Threads: the window's thread only.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_font.h"

class CSkinStatic : public CStatic {
 public:
  enum BackgroundMode { kTransparent = 1, kOpaque = 2 };
  enum Alignment { kLeft = 1, kCenter = 2, kRight = 3 };

  CSkinStatic() = default;
  ~CSkinStatic() override;

  // FALSE when the window could not be made. bBorder adds WS_BORDER;
  // nBackgroundMode 1 transparent, any other value opaque.
  BOOL Create(LPCSTR lpszText, const RECT& rect, CWnd* pParentWnd, UINT nID, BOOL bBorder, int nBackgroundMode,
              int nAlignment);

  // Each redraws without erasing when bRedraw is nonzero. SetBkColor
  // makes the label opaque; SetBkMode takes only kTransparent or kOpaque.
  void SetBkColor(COLORREF color, BOOL bRedraw = TRUE);
  void SetTextColor(COLORREF color, BOOL bRedraw = TRUE);
  void SetBkMode(int nMode, BOOL bRedraw = TRUE);
  void SetText(LPCSTR lpszText, BOOL bRedraw = TRUE);
  void GetText(CString& text) const { text = m_strText; }
  // The caller keeps the font alive.
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  BOOL SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw = TRUE);

  int GetBkMode() const { return m_nBkMode; }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Redraw(BOOL bRedraw);

  COLORREF m_crBack = 0xFFFFFF;
  COLORREF m_crText = 0;
  int m_nBkMode = kTransparent;
  UINT m_nFormat = 0;
  corvane::controls::SkinFont m_Font;
  CString m_strText;
};
