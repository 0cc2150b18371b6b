/*
 * Joins a number edit and a pair of arrows into one child window. The constructor makes both child
 * objects and OnCreate gives them their windows, so calls that need a child's window have to wait
 * for Create. OnSize then shares out the width, and focus and page keys are handed on to the
 * children. Changes bypass this class: the edit and the spin each notify the parent window
 * directly.
 */
#include "setup/controls/num_spin_edit.h"

namespace {
constexpr int kSpinWidth = 16;
constexpr int kNarrowest = 30;  // below this there is no room for arrows
}  // namespace

IMPLEMENT_DYNCREATE(CNumSpinEdit, CWnd)

BEGIN_MESSAGE_MAP(CNumSpinEdit, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_WM_SETFOCUS()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CNumSpinEdit::CNumSpinEdit() : m_pSpin(new CSpin), m_pEdit(new CNumEdit) {}

CNumSpinEdit::~CNumSpinEdit() {
  // The children go before the objects that route their messages.
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pSpin;
  delete m_pEdit;
}

BOOL CNumSpinEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(nullptr, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CNumSpinEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const UINT id = static_cast<UINT>(GetDlgCtrlID());
  // Empty rectangles will do here, since the WM_SIZE that follows creation places both children.
  const CRect none(0, 0, 0, 0);
  m_pEdit->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT, none, this, id);
  m_pSpin->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | UDS_ARROWKEYS, none, this, id);
  m_pSpin->SetBuddy(m_pEdit);
  m_pSpin->SetColors(RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 0), RGB(0, 0, 0));
  m_pParent = GetParent();
  m_pSpin->SetOwnerWnd(m_pParent);
  // Without an owner the edit would notify its own parent, which is this window and not the page.
  m_pEdit->SetOwnerWnd(m_pParent);
  return 0;
}

void CNumSpinEdit::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  m_nWidth = cx;
  m_nHeight = cy;
  // A child without a window cannot be moved, so only the size is noted then.
  if (!m_pEdit->GetSafeHwnd() || !m_pSpin->GetSafeHwnd()) return;
  if (cx >= kNarrowest) {
    m_pEdit->MoveWindow(0, 0, cx - kSpinWidth, cy);
    m_pSpin->MoveWindow(cx - kSpinWidth, 0, kSpinWidth, cy);
  } else {
    m_pEdit->MoveWindow(0, 0, cx, cy);
    // At 20 wide the edit covers 0 to 20 and the spin starts at 20 with no width.
    m_pSpin->MoveWindow(cx, 0, 0, cy);
  }
}

void CNumSpinEdit::SetRange(float fMin, float fMax) {
  m_pSpin->SetRange(fMin, fMax);
  m_pEdit->SetRange(fMin, fMax);
}

void CNumSpinEdit::SetSpinBitmaps(HBITMAP hSource, const RECT* pUp, const RECT* pUpPressed, const RECT* pDown,
                                  const RECT* pDownPressed) {
  m_pSpin->SetBitmaps(hSource, pUp, pUpPressed, pDown, pDownPressed);
}

void CNumSpinEdit::SetFont(CFont* pFont, BOOL bRedraw) {
  // WM_SETFONT passes only a handle, so the font must outlive its use by the edit; null selects
  // the system font.
  m_pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

void CNumSpinEdit::SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw) {
  if (!pLogFont) return;
  m_font.DeleteObject();
  if (m_font.CreateFontIndirect(pLogFont)) SetFont(&m_font, bRedraw);
}

HBRUSH CNumSpinEdit::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
  if (pWnd == m_pEdit) pDC->SetTextColor(m_crText);
  return brush;
}

void CNumSpinEdit::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  m_pEdit->SetFocus();
}

bool CNumSpinEdit::PageStep(UINT nChar) {
  if (nChar != VK_PRIOR && nChar != VK_NEXT) return false;
  // Negative counts raise the value: with a step of 1, Page Up takes 50 to 60.
  m_pSpin->Step(nChar == VK_PRIOR ? -10 : 10);
  return true;
}

void CNumSpinEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!PageStep(nChar)) CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CNumSpinEdit::PreTranslateMessage(MSG* pMsg) {
  // With the focus in the edit, OnKeyDown here would not be called, so the key is caught before
  // dispatch; TRUE keeps it from the edit.
  if (pMsg->message == WM_KEYDOWN && PageStep(static_cast<UINT>(pMsg->wParam))) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}
