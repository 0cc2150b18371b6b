// The standard control classes: thin members over the controls' messages.
#include "platform/mfc/controls.h"

#include <cstring>

#include "platform/mfc/owner_draw.h"

namespace {

// A negative int is sign-extended to pointer width, so -1 arrives as all ones and reads back as
// -1. Many list messages use that value for "none" or "from the start".
WPARAM W(int value) { return static_cast<WPARAM>(static_cast<std::intptr_t>(value)); }
LPARAM L(const void* p) { return reinterpret_cast<LPARAM>(p); }
// Narrowing keeps small negative replies, so the -1 of LB_ERR or CB_ERR reaches the caller
// unchanged.
int I(LRESULT r) { return static_cast<int>(r); }

// A list item's text as a CString: its length first (`lengthMessage`), then
// the text (`textMessage`); empty for an item that does not exist.
void ItemText(const CWnd& control, UINT lengthMessage, UINT textMessage, int nIndex, CString& rString) {
  // A missing item answers with -1, which has to be caught before it is used as a buffer length.
  int length = I(control.SendMessage(lengthMessage, W(nIndex)));
  if (length < 0) {
    rString.Empty();
    return;
  }
  // The text messages take no buffer size, so the room must be set from the length first.
  // GetBufferSetLength leaves space for the closing NUL, and ReleaseBuffer fixes the length
  // without searching for it.
  control.SendMessage(textMessage, W(nIndex), L(rString.GetBufferSetLength(length)));
  rString.ReleaseBuffer(length);
}

}  // namespace

// The second name is the base class for run-time type checks, so the controls also count as CWnd.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

// --- CButton ---

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The window class name is what makes the new window a button. The other child controls are
  // created the same way, with a null caption where the caller gives no text.
  return CWnd::Create(WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
}
int CButton::GetCheck() const { return I(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int nCheck) { SendMessage(BM_SETCHECK, W(nCheck)); }
// The reply is a set of bits for check state, highlight and focus, to be tested with masks rather
// than compared whole.
UINT CButton::GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, W(bHighlight)); }
// The low 16 bits of a window style belong to the control class; the high bits are the general WS_
// styles.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFFu; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
  // The reply is the bitmap the button had before, which gives the caller the chance to dispose of
  // it.
  return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, L(hBitmap)));
}
HBITMAP CButton::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
// An empty hook: a derived class overrides it to paint an owner-drawn button, and OnChildNotify
// leads the parent's draw message here.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Owner-draw messages go to the parent, which passes them back to the control. Buttons ask for
  // drawing alone; anything not taken goes on to CWnd.
  if (dvr::mfc::ReflectOwnerDraw<dvr::mfc::kReflectDraw>(*this, message, lParam, pResult)) return TRUE;
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// --- CStatic ---

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, L(hBitmap)));
}
HBITMAP CStatic::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }

// --- CEdit ---

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_EDIT, nullptr, dwStyle, rect, pParentWnd, nID);
}
// Start is in the low word and end in the high word, so positions above 65535 do not fit. The
// overload with two references has no such limit.
DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  // The control writes 32-bit DWORDs through the two pointers, so locals of that type receive them
  // before the conversion to int.
  DWORD start = 0, end = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), L(&end));
  nStartChar = static_cast<int>(start);
  nEndChar = static_cast<int>(end);
}
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  // The words are read as signed so that -1 survives: 0xFFFF0000 becomes start 0 and end -1, which
  // selects the whole text. Positions above 32767 need the int overload.
  SetSel(static_cast<SHORT>(LOWORD(dwSelection)), static_cast<SHORT>(HIWORD(dwSelection)), bNoScroll);
}
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  SendMessage(EM_SETSEL, W(nStartChar), nEndChar);
  // Setting the selection does not scroll by itself, so bringing the caret into view takes a
  // second message, sent after the selection is in place.
  if (!bNoScroll) SendMessage(EM_SCROLLCARET);
}
void CEdit::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo) { SendMessage(EM_REPLACESEL, W(bCanUndo), L(lpszNewText)); }
// Same effect as SetLimitText. The limit holds for what the user enters, not for text the program
// sets.
void CEdit::LimitText(int nChars) { SendMessage(EM_LIMITTEXT, W(nChars)); }
void CEdit::SetLimitText(UINT nMax) { SendMessage(EM_SETLIMITTEXT, nMax); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
int CEdit::CharFromPos(CPoint pt) const {
  // The reply holds the character index in the low word and the line in the high word and is
  // returned unsplit, so callers take it apart with LOWORD and HIWORD.
  return I(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y))));
}
CPoint CEdit::PosFromChar(UINT nChar) const {
  auto r = static_cast<std::uintptr_t>(SendMessage(EM_POSFROMCHAR, nChar));
  // The words are signed because a character scrolled out of view lies at a negative position:
  // 0xFFFC means -4.
  return CPoint(static_cast<SHORT>(LOWORD(r)), static_cast<SHORT>(HIWORD(r)));
}
int CEdit::GetLineCount() const { return I(SendMessage(EM_GETLINECOUNT)); }
// Line -1 asks for the line that holds the caret.
int CEdit::LineIndex(int nLine) const { return I(SendMessage(EM_LINEINDEX, W(nLine))); }
int CEdit::LineLength(int nLine) const { return I(SendMessage(EM_LINELENGTH, W(nLine))); }
int CEdit::LineFromChar(int nIndex) const { return I(SendMessage(EM_LINEFROMCHAR, W(nIndex))); }
int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const {
  if (!lpszBuffer || nMaxLength < 1) return 0;
  // EM_GETLINE has no parameter for the buffer size and reads it from the buffer's first word
  // instead. The cap matters because narrowing 70000 to a WORD would give 4464 rather than 65535.
  WORD room = static_cast<WORD>(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
  if (nMaxLength >= 2) std::memcpy(lpszBuffer, &room, sizeof room);
  // The result is the number of characters copied. By the Win32 rule no closing NUL is added, so
  // the caller has to place one.
  return I(SendMessage(EM_GETLINE, W(nIndex), L(lpszBuffer)));
}
int CEdit::GetFirstVisibleLine() const { return I(SendMessage(EM_GETFIRSTVISIBLELINE)); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, W(bReadOnly))); }
// Going through unsigned char keeps characters above 127 positive: 0xB7 is sent as 183, not as a
// sign-extended value.
void CEdit::SetPasswordChar(char ch) { SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch)); }
char CEdit::GetPasswordChar() const { return static_cast<char>(SendMessage(EM_GETPASSWORDCHAR)); }
void CEdit::SetMargins(UINT nLeft, UINT nRight) {
  // Both flags are needed for both margins to change; the left one travels in the low word and the
  // right one in the high word.
  SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(nLeft, nRight));
}
DWORD CEdit::GetMargins() const { return static_cast<DWORD>(SendMessage(EM_GETMARGINS)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, W(bModified)); }
void CEdit::Cut() { SendMessage(WM_CUT); }
void CEdit::Copy() { SendMessage(WM_COPY); }
void CEdit::Paste() { SendMessage(WM_PASTE); }
void CEdit::Clear() { SendMessage(WM_CLEAR); }
BOOL CEdit::Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
BOOL CEdit::CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
void CEdit::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }

// --- CListBox ---

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CListBox::GetCount() const { return I(SendMessage(LB_GETCOUNT)); }
// In a sorted list the returned index is the item's sorted place, so it need not be the last one.
int CListBox::AddString(LPCSTR lpszItem) { return I(SendMessage(LB_ADDSTRING, 0, L(lpszItem))); }
// Inserts at the given place without sorting, even in a sorted list; index -1 appends.
int CListBox::InsertString(int nIndex, LPCSTR lpszItem) { return I(SendMessage(LB_INSERTSTRING, W(nIndex), L(lpszItem))); }
// Returns the number of items left. Later items move down by one, so a loop that deletes several
// should run from the end.
int CListBox::DeleteString(UINT nIndex) { return I(SendMessage(LB_DELETESTRING, nIndex)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetCurSel() const { return I(SendMessage(LB_GETCURSEL)); }
// Passing -1 clears the selection and is answered with LB_ERR, which is no failure in that case.
int CListBox::SetCurSel(int nSelect) { return I(SendMessage(LB_SETCURSEL, W(nSelect))); }
int CListBox::GetSel(int nIndex) const { return I(SendMessage(LB_GETSEL, W(nIndex))); }
// The flag goes in wParam and the index in lParam, the reverse of this method's own order. Index
// -1 changes all items. The message is meant for multiple-selection lists.
int CListBox::SetSel(int nIndex, BOOL bSelect) { return I(SendMessage(LB_SETSEL, W(bSelect), nIndex)); }
int CListBox::GetSelCount() const { return I(SendMessage(LB_GETSELCOUNT)); }
int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const {
  return I(SendMessage(LB_GETSELITEMS, W(nMaxItems), L(rgIndex)));
}
// No size is passed, so the buffer must hold GetTextLen(nIndex) + 1 characters. The CString
// overload sizes its own.
int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const { return I(SendMessage(LB_GETTEXT, W(nIndex), L(lpszBuffer))); }
void CListBox::GetText(int nIndex, CString& rString) const {
  ItemText(*this, LB_GETTEXTLEN, LB_GETTEXT, nIndex, rString);
}
int CListBox::GetTextLen(int nIndex) const { return I(SendMessage(LB_GETTEXTLEN, W(nIndex))); }
int CListBox::FindString(int nStartAfter, LPCSTR lpszItem) const {
  // Matches items that begin with the text, starting after nStartAfter and wrapping round to the
  // top; -1 searches from the first item. FindStringExact compares the whole text instead.
  return I(SendMessage(LB_FINDSTRING, W(nStartAfter), L(lpszItem)));
}
int CListBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
  return I(SendMessage(LB_FINDSTRINGEXACT, W(nIndexStart), L(lpszFind)));
}
int CListBox::SelectString(int nStartAfter, LPCSTR lpszItem) {
  return I(SendMessage(LB_SELECTSTRING, W(nStartAfter), L(lpszItem)));
}
// A stored value of all ones looks the same as the error reply LB_ERR.
DWORD_PTR CListBox::GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, W(nIndex))); }
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return I(SendMessage(LB_SETITEMDATA, W(nIndex), static_cast<LPARAM>(dwItemData)));
}
void* CListBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
// The list keeps the pointer as a plain number, so the object behind it must be released by
// whoever stored it.
int CListBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
int CListBox::GetTopIndex() const { return I(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int nIndex) { return I(SendMessage(LB_SETTOPINDEX, W(nIndex))); }
int CListBox::GetItemHeight(int nIndex) const { return I(SendMessage(LB_GETITEMHEIGHT, W(nIndex))); }
int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  // The height travels in the low word. Unless the list has variable item heights, the index must
  // be 0 and the height holds for all items.
  return I(SendMessage(LB_SETITEMHEIGHT, W(nIndex), MAKELPARAM(cyItemHeight, 0)));
}
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const { return I(SendMessage(LB_GETITEMRECT, W(nIndex), L(lpRect))); }
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
  auto r = static_cast<std::uintptr_t>(
      SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y))));
  // The high word is nonzero when the point lies outside the client area; the low word then still
  // names the nearest item.
  bOutside = HIWORD(r) != 0;
  return LOWORD(r);
}
int CListBox::GetCaretIndex() const { return I(SendMessage(LB_GETCARETINDEX)); }
int CListBox::SetCaretIndex(int nIndex, BOOL) { return I(SendMessage(LB_SETCARETINDEX, W(nIndex))); }
// The list does not measure its strings, so the scrollable width in pixels has to be set here
// before horizontal scrolling can work.
void CListBox::SetHorizontalExtent(int cxExtent) { SendMessage(LB_SETHORIZONTALEXTENT, W(cxExtent)); }
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero means "equal". A sorted owner-drawn list without strings gets its order from an override
// that returns a negative, zero or positive value.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Unlike a button, a list box also has measuring, comparing and deleting reflected to the hooks
  // above.
  if (dvr::mfc::ReflectOwnerDraw<dvr::mfc::kReflectAll>(*this, message, lParam, pResult)) return TRUE;
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// --- CComboBox ---

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CComboBox::GetCount() const { return I(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return I(SendMessage(CB_GETCURSEL)); }
// Index -1 removes the selection and clears the edit field.
int CComboBox::SetCurSel(int nSelect) { return I(SendMessage(CB_SETCURSEL, W(nSelect))); }
int CComboBox::AddString(LPCSTR lpszString) { return I(SendMessage(CB_ADDSTRING, 0, L(lpszString))); }
// As in a list box, -1 appends and the list is not sorted again; AddString is the call that
// respects sorting.
int CComboBox::InsertString(int nIndex, LPCSTR lpszString) {
  return I(SendMessage(CB_INSERTSTRING, W(nIndex), L(lpszString)));
}
int CComboBox::DeleteString(UINT nIndex) { return I(SendMessage(CB_DELETESTRING, nIndex)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::FindString(int nStartAfter, LPCSTR lpszString) const {
  return I(SendMessage(CB_FINDSTRING, W(nStartAfter), L(lpszString)));
}
int CComboBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
  return I(SendMessage(CB_FINDSTRINGEXACT, W(nIndexStart), L(lpszFind)));
}
int CComboBox::SelectString(int nStartAfter, LPCSTR lpszString) {
  return I(SendMessage(CB_SELECTSTRING, W(nStartAfter), L(lpszString)));
}
// The caller's buffer must hold GetLBTextLen(nIndex) + 1 characters, since no size is sent.
int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const { return I(SendMessage(CB_GETLBTEXT, W(nIndex), L(lpszText))); }
void CComboBox::GetLBText(int nIndex, CString& rString) const {
  ItemText(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex, rString);
}
int CComboBox::GetLBTextLen(int nIndex) const { return I(SendMessage(CB_GETLBTEXTLEN, W(nIndex))); }
DWORD_PTR CComboBox::GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, W(nIndex))); }
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return I(SendMessage(CB_SETITEMDATA, W(nIndex), static_cast<LPARAM>(dwItemData)));
}
void* CComboBox::GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
int CComboBox::SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
void CComboBox::ShowDropDown(BOOL bShowIt) { SendMessage(CB_SHOWDROPDOWN, W(bShowIt)); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
// The rectangle comes back in screen coordinates, so convert it before using it with child
// windows.
void CComboBox::GetDroppedControlRect(LPRECT lprect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, L(lprect)); }
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  // Index -1 sets the height of the selection field instead of a list item.
  return I(SendMessage(CB_SETITEMHEIGHT, W(nIndex), static_cast<LPARAM>(cyItemHeight)));
}
int CComboBox::GetItemHeight(int nIndex) const { return I(SendMessage(CB_GETITEMHEIGHT, W(nIndex))); }
int CComboBox::SetDroppedWidth(UINT nWidth) { return I(SendMessage(CB_SETDROPPEDWIDTH, nWidth)); }
int CComboBox::GetDroppedWidth() const { return I(SendMessage(CB_GETDROPPEDWIDTH)); }
void CComboBox::SetHorizontalExtent(UINT nExtent) { SendMessage(CB_SETHORIZONTALEXTENT, nExtent); }
UINT CComboBox::GetHorizontalExtent() const { return static_cast<UINT>(SendMessage(CB_GETHORIZONTALEXTENT)); }
int CComboBox::GetTopIndex() const { return I(SendMessage(CB_GETTOPINDEX)); }
int CComboBox::SetTopIndex(int nIndex) { return I(SendMessage(CB_SETTOPINDEX, W(nIndex))); }
BOOL CComboBox::LimitText(int nMaxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, W(nMaxChars))); }
// Start is in the low word and end in the high word, the layout that SetEditSel sends.
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
  // An end of -1 becomes 0xFFFF in its word, which the control reads as "to the end of the text".
  return static_cast<BOOL>(
      SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar))));
}
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (dvr::mfc::ReflectOwnerDraw<dvr::mfc::kReflectAll>(*this, message, lParam, pResult)) return TRUE;
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// --- CSpinButtonCtrl ---

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) {
  // The upper limit goes in the low word, the opposite of a progress bar: SetRange(0, 100) sends
  // 0x00000064.
  SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nUpper), static_cast<WORD>(nLower)));
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, W(nLower), nUpper); }
// Packed like SetRange's parameter, with the upper limit in the low word. The overload with
// references reads the full 32-bit limits.
DWORD CSpinButtonCtrl::GetRange() const { return static_cast<DWORD>(SendMessage(UDM_GETRANGE)); }
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const { GetRange32(lower, upper); }
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), L(&upper));
}
int CSpinButtonCtrl::SetPos(int nPos) {
  // The reply is the previous position in 16 bits; reading the word as signed turns 0xFFFB into
  // -5.
  return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(nPos), 0)))));
}
// The position is in the low word, and a nonzero high word reports an error; both are returned
// together. GetPos32 reports the error separately.
int CSpinButtonCtrl::GetPos() const { return I(SendMessage(UDM_GETPOS)); }
int CSpinButtonCtrl::SetPos32(int nPos) { return I(SendMessage(UDM_SETPOS32, 0, nPos)); }
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const { return I(SendMessage(UDM_GETPOS32, 0, L(lpbError))); }
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  // A null pWndBuddy sends a null handle, which leaves the spin button without a buddy. The reply
  // is the previous buddy's handle.
  HWND buddy = pWndBuddy ? pWndBuddy->GetSafeHwnd() : HWND();
  LRESULT old = SendMessage(UDM_SETBUDDY, static_cast<WPARAM>(static_cast<std::uint32_t>(buddy)));
  return CWnd::FromHandle(HWND(static_cast<std::uint32_t>(old)));
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
  return CWnd::FromHandle(HWND(static_cast<std::uint32_t>(SendMessage(UDM_GETBUDDY))));
}
// The base is 10 or 16, and the reply is the one used before.
int CSpinButtonCtrl::SetBase(int nBase) { return I(SendMessage(UDM_SETBASE, W(nBase))); }
UINT CSpinButtonCtrl::GetBase() const { return static_cast<UINT>(SendMessage(UDM_GETBASE)); }

// --- CProgressCtrl ---

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
void CProgressCtrl::SetRange(short nLower, short nUpper) {
  // Here the lower limit goes in the low word: SetRange(0, 100) sends 0x00640000. Swapping the
  // words as the spin button does would reverse the range.
  SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nLower), static_cast<WORD>(nUpper)));
}
void CProgressCtrl::SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, W(nLower), nUpper); }
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  PBRANGE range{};
  // The reply carries one limit only, so both are read from the structure the control fills in.
  SendMessage(PBM_GETRANGE, TRUE, L(&range));
  nLower = range.iLow;
  nUpper = range.iHigh;
}
int CProgressCtrl::GetPos() const { return I(SendMessage(PBM_GETPOS)); }
// Returns the position before the change, as OffsetPos and StepIt do.
int CProgressCtrl::SetPos(int nPos) { return I(SendMessage(PBM_SETPOS, W(nPos))); }
int CProgressCtrl::OffsetPos(int nPos) { return I(SendMessage(PBM_DELTAPOS, W(nPos))); }
int CProgressCtrl::SetStep(int nStep) { return I(SendMessage(PBM_SETSTEP, W(nStep))); }
// Moves by the amount given to SetStep; a step past the upper limit starts again from the lower
// one.
int CProgressCtrl::StepIt() { return I(SendMessage(PBM_STEPIT)); }
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) {
  return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, static_cast<LPARAM>(clrBar)));
}
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) {
  return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, static_cast<LPARAM>(clrNew)));
}

// --- CToolTipCtrl ---

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  // A tip is a popup, not a child, so it can reach beyond its parent, and topmost keeps it above
  // other windows. It starts with no size because the control sizes itself for each text.
  return CWnd::CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, 0, 0, 0, 0,
                        pParentWnd ? pParentWnd->GetSafeHwnd() : HWND(), nullptr);
}
void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
  // Callers pass an uninitialised record, so every field is cleared before the ones in use are
  // set.
  ti = TOOLINFO{};
  ti.cbSize = sizeof ti;
  HWND tool = pWnd ? pWnd->GetSafeHwnd() : HWND();
  // ID 0 makes the whole window the tool: uId holds its handle and hwnd its parent, or the window
  // itself if it has none. Any other ID names an area inside pWnd. The pair hwnd and uId
  // identifies the tool, so later calls must pass the same pWnd and nIDTool as AddTool.
  if (nIDTool == 0) {
    ti.hwnd = tool ? ::GetParent(tool) : HWND();
    if (!ti.hwnd) ti.hwnd = tool;
    ti.uFlags = TTF_IDISHWND;
    ti.uId = static_cast<UINT_PTR>(static_cast<std::uint32_t>(tool));
  } else {
    ti.hwnd = tool;
    ti.uId = nIDTool;
  }
}
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRectTool) ti.rect = *lpRectTool;
  // The record's text pointer is not const because other messages write through it; adding a tool
  // only reads the text.
  ti.lpszText = const_cast<LPSTR>(lpszText);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, L(&ti)));
}
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  SendMessage(TTM_DELTOOL, 0, L(&ti));
}
void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.lpszText = const_cast<LPSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXT, 0, L(&ti));
}
void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRect) ti.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECT, 0, L(&ti));
}
// FillInToolInfo does not ask the control to subclass the tool's window, so mouse messages have to
// be handed over here for tips to appear.
void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, L(lpMsg)); }
void CToolTipCtrl::Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, W(bActivate)); }
// Sets the initial, reshow and display delays together from one time in milliseconds.
void CToolTipCtrl::SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay)); }
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) {
  // dwDuration names which delay to set, and the time in milliseconds travels in the low word, so
  // it must fit 16 bits.
  SendMessage(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(static_cast<WORD>(iTime), 0));
}
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const { return I(SendMessage(TTM_GETDELAYTIME, dwDuration)); }
int CToolTipCtrl::GetToolCount() const { return I(SendMessage(TTM_GETTOOLCOUNT)); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
// Setting a width lets long texts break into several lines; -1 removes the limit. The reply is the
// previous width.
int CToolTipCtrl::SetMaxTipWidth(int iWidth) { return I(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
