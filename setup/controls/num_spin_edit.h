// CNumSpinEdit: a child window holding a CNumEdit and a CSpin side by
// side, with one interface for the page (value, range, step, decimals,
// font, arrow images).
//
// Layout: from 30 pixels wide the spin takes the right 16 pixels and the
// edit the rest; narrower, the edit takes everything and the spin has no
// width. Page Up raises the value by ten steps and Page Down lowers it,
// whether the keys reach this window or the edit (through
// PreTranslateMessage). The edit and the spin tell this window's parent
// of their changes (WM_NOTIFY, code -552). Both child objects are owned.
// Use on the window's thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/num_edit.h"
#include "setup/controls/spin.h"

class CNumSpinEdit : public CWnd {
  DECLARE_DYNCREATE(CNumSpinEdit)
 public:
  CNumSpinEdit();
  ~CNumSpinEdit() override;

  // A child window of the library's plain class with id nID; the edit and
  // the spin are made with it and carry the same id.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetDecimals(int n) { m_pEdit->SetDecimals(n); }
  void SetValue(float v) { m_pEdit->SetValue(v); }
  float GetValue() { return m_pEdit->GetValue(); }
  int SetStep(int n) { return m_pSpin->SetStep(n); }
  void SetRange(float fMin, float fMax);
  void SetSpinBitmaps(HBITMAP hSource, const RECT* pUp, const RECT* pUpPressed, const RECT* pDown,
                      const RECT* pDownPressed);
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  void SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw);

  CNumEdit* GetEdit() const { return m_pEdit; }
  CSpin* GetSpin() const { return m_pSpin; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

 private:
  // Page Up / Page Down: ten steps; false for other keys.
  bool PageStep(UINT nChar);

  CWnd* m_pParent = nullptr;
  CFont m_font;
  int m_nHeight = 0;
  int m_nWidth = 0;
  COLORREF m_crText = RGB(0, 0, 0);  // the edit's text colour; nothing changes it
  CSpin* m_pSpin;
  CNumEdit* m_pEdit;
};
