/*
 * Runs an edit control that answers the reflected colour message itself and screens typed
 * characters before the base class sees them. Create stores the filter flag before the window
 * exists, and OnChar consults it for each character.
 */
#include "setup/controls/skin_edit.h"

IMPLEMENT_DYNAMIC(CSkinEdit, CEdit)

BEGIN_MESSAGE_MAP(CSkinEdit, CEdit)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_CHAR()
END_MESSAGE_MAP()

CSkinEdit::CSkinEdit() { m_brBackground.CreateSolidBrush(m_crBackground); }

CSkinEdit::~CSkinEdit() = default;

BOOL CSkinEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, int bFilter) {
  m_bFilter = bFilter;
  return CEdit::Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, pParentWnd, nID);
}

void CSkinEdit::SetFont(CFont* pFont, BOOL bRedraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

void CSkinEdit::SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw) {
  if (!pLogFont) return;
  m_font.DeleteObject();
  if (m_font.CreateFontIndirect(pLogFont)) SetFont(&m_font, bRedraw);
}

HBRUSH CSkinEdit::CtlColor(CDC* pDC, UINT) {
  if (!IsWindowEnabled()) return nullptr;
  pDC->SetTextColor(m_crText);
  pDC->SetBkColor(m_crBackground);
  m_brBackground.DeleteObject();
  m_brBackground.CreateSolidBrush(m_crBackground);
  // The member keeps ownership of the brush, because the edit goes on painting with the handle
  // after this call returns.
  return static_cast<HBRUSH>(m_brBackground.GetSafeHandle());
}

bool CSkinEdit::FilterAdmits(UINT nChar) {
  return (nChar >= '0' && nChar <= '9') || (nChar >= 'A' && nChar <= 'Z') || (nChar >= 'a' && nChar <= 'z') ||
         nChar == VK_BACK || nChar == ' ';
}

void CSkinEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // A refused character simply never reaches the base class. Text set through SetWindowText does
  // not pass here and is not filtered.
  if (m_bFilter && !FilterAdmits(nChar)) return;
  CEdit::OnChar(nChar, nRepCnt, nFlags);
}
