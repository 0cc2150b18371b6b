// CSkinEdit: an edit box in fixed colours (black on white while enabled,
// the default colours while disabled) with an optional filter that lets
// only letters, digits, space and backspace through.
//
// The colours are answered to the parent's colour question, which the
// parent's CWnd hands back to this control. Use on the window's thread.
#pragma once

#include "platform/mfc.h"

class CSkinEdit : public CEdit {
  DECLARE_DYNAMIC(CSkinEdit)
 public:
  CSkinEdit();
  ~CSkinEdit() override;

  // A child edit with WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP added
  // to dwStyle; bFilter nonzero turns the character filter on.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, int bFilter);
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  void SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw);

  // True for what the filter lets through.
  static bool FilterAdmits(UINT nChar);

 protected:
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 private:
  CBrush m_brBackground;
  COLORREF m_crBackground = RGB(255, 255, 255);
  COLORREF m_crText = RGB(0, 0, 0);
  CFont m_font;
  int m_bFilter = 0;
};
