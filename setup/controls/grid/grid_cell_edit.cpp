/*
 * Runs a text editor over a grid cell from its creation to its single report. The constructor
 * makes the window, takes the focus and applies the key that opened it. Leaving keys go through
 * LeaveWith, which notes the key and gives the focus to the parent; the loss of focus then brings
 * OnKillFocus to EndEdit, which reports the text and closes the window. The free functions for
 * keys and for the report also serve the list editor.
 */
#include "setup/controls/grid/grid_cell_edit.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CGridCellEdit, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

bool IsArrowOrPageKey(UINT nChar) {
  return nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_DOWN || nChar == VK_UP || nChar == VK_RIGHT ||
         nChar == VK_LEFT;
}

// The high bit of GetKeyState means that the key is down; the low bit is only its toggle state.
bool IsControlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

FirstKeyStart StartForFirstKey(UINT nFirstChar, bool bTabAndSpaceMove) {
  switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
      return {false, false};
    case VK_BACK:
      return {false, true};
    case VK_TAB:
    case VK_SPACE:
      return {true, !bTabAndSpaceMove};
    case VK_END:
    case VK_HOME:
      return {true, false};
    default:
      return {true, !IsArrowOrPageKey(nFirstChar)};
  }
}

void SendEndEditNotify(CWnd* pEditor, int nRow, int nColumn, const CString& text, UINT nLastKey) {
  CWnd* pOwner = pEditor->GetOwner();
  if (!pOwner || !::IsWindow(pOwner->GetSafeHwnd())) return;
  GridEditNotify notify{};
  notify.hdr.hwndFrom = pEditor->GetSafeHwnd();
  notify.hdr.idFrom = static_cast<UINT_PTR>(pEditor->GetDlgCtrlID());
  notify.hdr.code = LVN_ENDLABELEDIT;
  notify.item.mask = GCI_TEXT | GCI_PARAM;
  notify.item.row = nRow;
  notify.item.col = nColumn;
  notify.item.lParam = static_cast<LPARAM>(nLastKey);
  notify.item.strText = text;
  // Sent, not posted: the structure lives on this stack frame and is valid only until the owner
  // returns.
  pOwner->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

CGridCellEdit::CGridCellEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                             const CString& sInitText, UINT nFirstChar)
    : m_nRow(nRow), m_nColumn(nColumn), m_sInitText(sInitText), m_bExitOnArrows(nFirstChar != VK_LBUTTON),
      m_Rect(rect) {
  if (!Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, pParent, nID)) return;
  // From here on the end of the window deletes the object, through PostNcDestroy.
  m_bCreated = TRUE;
  SendMessage(WM_SETFONT, pParent->SendMessage(WM_GETFONT), TRUE);
  SetWindowText(sInitText);
  SetFocus();
  const int end = sInitText.GetLength();
  const FirstKeyStart start = StartForFirstKey(nFirstChar, true);
  if (start.bSelectAll) {
    SetSel(0, -1);
  } else {
    SetSel(end, end);
  }
  // Typed after the selection is set, so over "abc" an x leaves "x", while Backspace, with the
  // caret at the end, leaves "ab".
  if (start.bTypeKey) SendMessage(WM_CHAR, nFirstChar);
}

BOOL CGridCellEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_SYSCHAR) return TRUE;
  return CEdit::PreTranslateMessage(pMsg);
}

UINT CGridCellEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

// The key is stored first because SetFocus delivers WM_KILLFOCUS before it returns, and EndEdit
// reports m_nLastChar from there. The object may already be deleted afterwards, so callers return
// at once.
void CGridCellEdit::LeaveWith(UINT nKey) {
  m_nLastChar = nKey;
  if (CWnd* pParent = GetParent()) pParent->SetFocus();
}

// Arrow and page keys produce no WM_CHAR, so they are caught here and not in OnChar.
void CGridCellEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsArrowOrPageKey(nChar) && (m_bExitOnArrows || IsControlHeld())) {
    LeaveWith(nChar);
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGridCellEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_TAB || nChar == VK_RETURN) {
    LeaveWith(nChar);
    return;
  }
  if (nChar == VK_ESCAPE) {
    SetWindowText(m_sInitText);
    LeaveWith(nChar);
    return;
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  WidenToText();
}

// Two blanks are added as slack. With the left edge at 50, a measured width of 100 and a parent
// 140 wide, the right edge becomes min(150, 140) = 140. A text that fits leaves the window as it
// is.
void CGridCellEdit::WidenToText() {
  CString text;
  GetWindowText(text);
  text += "  ";
  CWindowDC dc(this);
  CFont* pOld = dc.SelectObject(GetFont());
  const CSize size = dc.GetTextExtent(text);
  if (pOld) dc.SelectObject(pOld);
  if (size.cx <= m_Rect.Width()) return;
  CRect parentClient;
  GetParent()->GetClientRect(parentClient);
  m_Rect.right = std::min<LONG>(m_Rect.left + size.cx, parentClient.right);
  MoveWindow(m_Rect);
}

void CGridCellEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  EndEdit();
}

void CGridCellEdit::EndEdit() {
  // Losing the focus while closing, or the grid asking while the report
  // is on its way, would report a second time.
  if (m_bEnded) return;
  m_bEnded = TRUE;
  CString text;
  GetWindowText(text);
  SendEndEditNotify(this, m_nRow, m_nColumn, text, m_nLastChar);
  if (::IsWindow(m_hWnd)) SendMessage(WM_CLOSE);  // destroys the window and this object
}
