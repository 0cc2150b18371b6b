#include "setup/controls/num_edit.h"

#include <cmath>
#include <cstdlib>

#include "setup/controls/skin_notify_code.h"

IMPLEMENT_DYNCREATE(CNumEdit, CEdit)

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CNumEdit::~CNumEdit() = default;

CWnd* CNumEdit::GetOwnerWnd() const { return m_pOwner ? m_pOwner : GetParent(); }

void CNumEdit::SetRange(float fMin, float fMax) {
  m_fMin = fMin;
  m_fMax = fMax;
}

float CNumEdit::GetValue() {
  ApplyMinimum();
  CString text;
  GetWindowText(text);
  return static_cast<float>(std::atof(text));
}

void CNumEdit::SetValue(float v) {
  CString format, text;
  format.Format("%%0.%df", m_nDecimals);
  // Raised by half a unit of the first hidden decimal, so that a value a
  // float holds as 2.34499... still shows as 2.35.
  const double raised = v + 0.5 / std::pow(10.0, m_nDecimals + 1);
  text.Format(format, raised);
  SetWindowText(text);
}

void CNumEdit::NotifyOwner() { corvane::controls::SendSkinNotify(GetOwnerWnd(), this); }

bool CNumEdit::CanBecomeValid(double value) const {
  const auto v = static_cast<float>(value);
  // More digits only move a value away from zero, so a value above the
  // maximum, or a negative one below the minimum, stays invalid.
  if (v > m_fMax) return false;
  if (v < 0 && v < m_fMin) return false;
  return true;
}

bool CNumEdit::PositionAdmits(const CString& text, int caret) const {
  const int minus = text.Find('-');
  const int point = text.ReverseFind('.');
  const int length = text.GetLength();
  if (caret <= minus) return false;
  if (point < 0) return caret >= length - m_nDecimals;
  if (caret > point) return length - point - 1 < m_nDecimals;
  return true;
}

CString CNumEdit::TextAfterTyping(char c) const {
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  if (end < start) std::swap(start, end);
  CString after = text.Left(start);
  after += c;
  after += text.Mid(end);
  return after;
}

void CNumEdit::TurnSign(bool plusKey) {
  CString text;
  GetWindowText(text);
  const double v = std::atof(text);
  if (plusKey && v > 0) return;
  if (!CanBecomeValid(-v)) return;
  SetValue(static_cast<float>(-v));
}

void CNumEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CString text;
  GetWindowText(text);
  int start = 0, end = 0;
  GetSel(start, end);
  const bool admitted = PositionAdmits(text, std::min(start, end));
  if (nChar >= '0' && nChar <= '9' && admitted) {
    if (!CanBecomeValid(std::atof(TextAfterTyping(static_cast<char>(nChar))))) return;
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    NotifyOwner();
    return;
  }
  switch (nChar) {
    case VK_BACK:
      CEdit::OnChar(nChar, nRepCnt, nFlags);
      return;
    case '+':
    case '-':
      TurnSign(nChar == '+');
      return;
    case '.':
      if (text.Find('.') < 0 && admitted) CEdit::OnChar(nChar, nRepCnt, nFlags);
      return;
    default:
      return;
  }
}

void CNumEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  ApplyMinimum();
}

void CNumEdit::ApplyMinimum() {
  if (!GetSafeHwnd()) return;
  CString text;
  GetWindowText(text);
  // Compared as the float the range is kept in, so "0.1" is not below 0.1f.
  if (static_cast<float>(std::atof(text)) >= m_fMin) return;
  SetValue(m_fMin);
  NotifyOwner();
}
