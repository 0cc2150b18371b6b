// CNumEdit: an edit box holding a decimal number with a fixed count of
// decimals, a minimum and a maximum.
//
// Typing is filtered: digits only where the caret position allows them
// (with 0 decimals only at the end; after the point only while fewer than
// the decimals are there; never before a '-'), '.' once, '-' and '+' turn
// the sign. While typing only what can never become valid is refused: a
// value above the maximum, or a negative one below the minimum (a sign
// when the minimum is not negative). The minimum itself is applied when
// the field loses the focus or GetValue takes the value: a value below it
// becomes the minimum. The owner hears WM_NOTIFY code -552 after a typed
// digit and after such a correction.
//
// Use on the window's thread.
#pragma once

#include "platform/mfc.h"

class CNumEdit : public CEdit {
  DECLARE_DYNCREATE(CNumEdit)
 public:
  CNumEdit() = default;
  ~CNumEdit() override;

  // The value shown, raised to the minimum first (see above).
  float GetValue();
  // Shows v rounded to the decimals (2.345 with 2 decimals shows 2.35).
  void SetValue(float v);
  void SetDecimals(int n) { m_nDecimals = n < 0 ? 0 : n; }
  int GetDecimals() const { return m_nDecimals; }
  void SetRange(float fMin, float fMax);
  float GetMin() const { return m_fMin; }
  float GetMax() const { return m_fMax; }
  // The window told of changes; null: the parent.
  void SetOwnerWnd(CWnd* pOwner) { m_pOwner = pOwner; }
  CWnd* GetOwnerWnd() const;

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

 private:
  bool PositionAdmits(const CString& text, int caret) const;
  bool CanBecomeValid(double v) const;
  CString TextAfterTyping(char c) const;
  void TurnSign(bool plusKey);
  void ApplyMinimum();
  void NotifyOwner();

  CWnd* m_pOwner = nullptr;
  float m_fMax = 100.0f;
  float m_fMin = 0.0f;
  int m_nDecimals = 0;
};
