/*
 * Runs a combo box over a grid cell and ends it with one report. The constructor fills and drops
 * the list, then gives the focus to the subclassed edit field, or to the combo itself when it is
 * pick-only. The field passes leaving keys up to the combo, whose LeaveWith moves the focus to the
 * parent. That loss of focus, noticed by the field or by a pick-only combo, leads to EndEdit,
 * which sends the report and posts the close.
 */
#include "setup/controls/grid/grid_cell_list.h"

#include <algorithm>

#include "setup/controls/grid/grid_cell_edit.h"
#include "setup/controls/grid/grid_ctrl.h"

// --- the edit field ---

BEGIN_MESSAGE_MAP(CGridListEdit, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
END_MESSAGE_MAP()

BOOL CGridListEdit::PreTranslateMessage(MSG* pMsg) {
  // Keys go straight to the field so that a dialog around the grid does
  // not take Tab, Enter or Escape for itself.
  if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) {
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    // The message has been dispatched above; returning FALSE would let the message loop dispatch
    // it a second time.
    return TRUE;
  }
  if (pMsg->message == WM_SYSCHAR) return TRUE;
  return CEdit::PreTranslateMessage(pMsg);
}

void CGridListEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsArrowOrPageKey(nChar) && IsControlHeld() && GetDlgCtrlID() == IDC_GRID_COMBO_EDIT) {
    // The two halves are packed again as they came: repeat count in the low word, flags in the
    // high word.
    if (CWnd* pCombo = GetParent()) pCombo->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGridListEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE || nChar == VK_TAB || nChar == VK_RETURN) {
    if (CWnd* pCombo = GetParent()) pCombo->SendMessage(WM_KEYUP, nChar, MAKELPARAM(nRepCnt, nFlags));
    return;
  }
  CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CGridListEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  // With an edit field the combo's own OnKillFocus does not end the edit, so the field has to do
  // it.
  if (auto* pList = dynamic_cast<CGridCellList*>(GetParent())) pList->EndEdit();
}

// --- the combo box ---

BEGIN_MESSAGE_MAP(CGridCellList, CComboBox)
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_GETDLGCODE()
  ON_CONTROL_REFLECT(CBN_DROPDOWN, &CGridCellList::OnDropdown)
  ON_CONTROL_REFLECT(CBN_SELCHANGE, &CGridCellList::OnSelChange)
END_MESSAGE_MAP()

CGridCellList::CGridCellList(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                             COLORREF crFore, COLORREF crBack, const CStringArray& Items, const CString& sInitText,
                             UINT nFirstChar)
    : m_sInitText(sInitText), m_nRow(nRow), m_nCol(nColumn), m_crForeClr(crFore), m_crBackClr(crBack) {
  const int cellHeight = rect.Height();
  CRect dropped = rect;
  // The height given to a combo box at creation includes its dropped list. For a cell 20 high and
  // a scroll bar of 17, the bottom moves down by 17 + 4 * 20 = 97.
  dropped.bottom += ::GetSystemMetrics(SM_CYHSCROLL) + m_nNumLines * cellHeight;
  if (!Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_AUTOHSCROLL, dropped, pParent, nID)) {
    return;
  }
  m_bCreated = TRUE;
  for (INT_PTR i = 0; i < Items.GetSize(); ++i) AddString(Items[i]);
  SendMessage(WM_SETFONT, pParent->SendMessage(WM_GETFONT), TRUE);
  // Index -1 addresses the closed part of the combo, which is to be as high as the cell; a flat
  // cell still gets one pixel.
  SetItemHeight(-1, static_cast<UINT>(std::max(cellHeight, 1)));
  SetDroppedWidth(static_cast<UINT>(GetCorrectDropWidth()));
  SetHorizontalExtent(0);
  if (SelectString(-1, sInitText) == CB_ERR) SetWindowText(sInitText);
  ShowDropDown(TRUE);
  // A pick-only combo has no edit field, so there is nothing to subclass and no caret to place.
  if (IsPickOnly()) {
    SetFocus();
    return;
  }
  m_edit.SubclassDlgItem(IDC_GRID_COMBO_EDIT, this);
  m_edit.SetFocus();
  PlaceCaret(nFirstChar);
}

// Unlike in the text editor, a Space that opened the edit is typed: the whole text is selected and
// then replaced by one blank.
void CGridCellList::PlaceCaret(UINT nFirstChar) {
  const int end = m_edit.GetWindowTextLength();
  // The combo box keeps no typing of its own: the field takes it.
  const FirstKeyStart start = StartForFirstKey(nFirstChar, false);
  if (start.bSelectAll) {
    SetEditSel(0, -1);
  } else {
    SetEditSel(end, end);
  }
  if (start.bTypeKey) m_edit.SendMessage(WM_CHAR, nFirstChar);
}

// With a widest option of 90, a scroll bar of 17 and a "0" of 7 the result is 114; a widest option
// of 190 would give 214 and is cut to 200. An empty list still gets the scroll bar and the "0".
int CGridCellList::GetCorrectDropWidth() {
  const int kMaxWidth = 200;
  CClientDC dc(this);
  CFont* pOld = dc.SelectObject(GetFont());
  int widest = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CString text;
    GetLBText(i, text);
    widest = std::max<int>(widest, dc.GetTextExtent(text).cx);
  }
  const int width = widest + ::GetSystemMetrics(SM_CXVSCROLL) + static_cast<int>(dc.GetTextExtent("0").cx);
  if (pOld) dc.SelectObject(pOld);
  return std::min(width, kMaxWidth);
}

UINT CGridCellList::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CGridCellList::LeaveWith(UINT nKey) {
  m_nLastChar = nKey;
  if (CWnd* pParent = GetParent()) pParent->SetFocus();
}

void CGridCellList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsArrowOrPageKey(nChar) && (m_bExitOnArrows || IsControlHeld())) {
    LeaveWith(nChar);
    return;
  }
  CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGridCellList::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE) SetWindowText(m_sInitText);
  if (nChar == VK_ESCAPE || nChar == VK_TAB || nChar == VK_RETURN) {
    LeaveWith(nChar);
    return;
  }
  CComboBox::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CGridCellList::OnKillFocus(CWnd* pNewWnd) {
  CComboBox::OnKillFocus(pNewWnd);
  // A combo with an edit field loses the focus to that field in normal use, so only a pick-only
  // one takes the loss as the end.
  if (IsPickOnly() && pNewWnd != this) EndEdit();
}

void CGridCellList::OnDropdown() { SetDroppedWidth(static_cast<UINT>(GetCorrectDropWidth())); }

void CGridCellList::OnSelChange() {
  auto* pGrid = dynamic_cast<CGridCtrl*>(GetParent());
  if (!pGrid || !::IsWindow(pGrid->GetSafeHwnd())) return;
  // Ending first lets the grid receive the new text before its parent hears of the pick.
  if (IsPickOnly()) EndEdit();
  pGrid->SendMessageToParent(m_nRow, m_nCol, 1);
}

void CGridCellList::EndEdit() {
  // A pick ends the edit and then moves the focus, which ends it again;
  // the grid must hear of the edit once.
  if (m_bEnded) return;
  m_bEnded = TRUE;
  CString text;
  GetWindowText(text);
  SendEndEditNotify(this, m_nRow, m_nCol, text, m_nLastChar);
  // Posted, not sent: this runs inside focus, key and selection handlers of the combo and its
  // field, which still use the object after the call returns.
  PostMessage(WM_CLOSE);
}
