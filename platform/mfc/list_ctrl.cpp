// CListCtrl and CHeaderCtrl: thin members over the controls' messages.
#include "platform/mfc/list_ctrl.h"

#include <cstdint>
#include <vector>

#include "platform/mfc/image_list.h"
#include "platform/mfc/owner_draw.h"
#include "platform/ui/window/scroll_bar.h"

namespace {

// A negative argument keeps its meaning across the unsigned message parameter: -1, which
// GetNextItem takes as "before the first row", arrives with every bit set and reads back as -1.
WPARAM AsWParam(int value) { return static_cast<WPARAM>(static_cast<std::intptr_t>(value)); }
LPARAM AsLParam(const void* p) { return reinterpret_cast<LPARAM>(p); }
int AsInt(LRESULT r) { return static_cast<int>(r); }

// An item's structure asking for (or setting) the `mask` fields of row nItem.
LVITEM ListItemOf(int nItem, UINT mask) {
  // Zeroing the structure first means any field outside the mask is 0 rather than stack garbage.
  // Callers then fill just the fields their mask bits name.
  LVITEM item{};
  item.mask = mask;
  item.iItem = nItem;
  return item;
}
// Only the low 32 bits of the result form the handle, and a zero result gives the null handle that
// GetHeaderCtrl and GetEditControl test for.
HWND HwndOfResult(LRESULT r) { return HWND(static_cast<std::uint32_t>(r)); }

}  // namespace

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

// --- CHeaderCtrl ---

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_HEADER, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CHeaderCtrl::GetItemCount() const { return AsInt(SendMessage(HDM_GETITEMCOUNT)); }
int CHeaderCtrl::InsertItem(int nPos, HDITEM* phdi) { return AsInt(SendMessage(HDM_INSERTITEM, AsWParam(nPos), AsLParam(phdi))); }
BOOL CHeaderCtrl::DeleteItem(int nPos) { return AsInt(SendMessage(HDM_DELETEITEM, AsWParam(nPos))); }
BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* pHeaderItem) const { return AsInt(SendMessage(HDM_GETITEM, AsWParam(nPos), AsLParam(pHeaderItem))); }
BOOL CHeaderCtrl::SetItem(int nPos, HDITEM* pHeaderItem) { return AsInt(SendMessage(HDM_SETITEM, AsWParam(nPos), AsLParam(pHeaderItem))); }
BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const { return AsInt(SendMessage(HDM_GETITEMRECT, AsWParam(nIndex), AsLParam(lpRect))); }
BOOL CHeaderCtrl::Layout(HDLAYOUT* pHeaderLayout) { return AsInt(SendMessage(HDM_LAYOUT, 0, AsLParam(pHeaderLayout))); }
int CHeaderCtrl::OrderToIndex(int nOrder) const { return AsInt(SendMessage(HDM_ORDERTOINDEX, AsWParam(nOrder))); }
BOOL CHeaderCtrl::GetOrderArray(LPINT piArray, int iCount) const {
  return AsInt(SendMessage(HDM_GETORDERARRAY, AsWParam(iCount), AsLParam(piArray)));
}
BOOL CHeaderCtrl::SetOrderArray(int iCount, LPINT piArray) { return AsInt(SendMessage(HDM_SETORDERARRAY, AsWParam(iCount), AsLParam(piArray))); }
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The header takes part in reflected drawing only, not measuring. TRUE ends the routing here; a
  // message that is not taken goes on to the base class.
  if (dvr::mfc::ReflectOwnerDraw<dvr::mfc::kReflectDraw>(*this, message, lParam, pResult)) return TRUE;
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// --- CListCtrl: columns ---

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) { return AsInt(SendMessage(LVM_INSERTCOLUMN, AsWParam(nCol), AsLParam(pColumn))); }
// Builds the column structure and passes it to the other overload. -1 for nWidth or nSubItem
// leaves that field out of the mask, so the control picks its own default, whereas a width of 0 is
// passed on as a real width.
int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = const_cast<LPSTR>(lpszColumnHeading);
  column.fmt = nFormat;
  if (nWidth != -1) column.mask |= LVCF_WIDTH, column.cx = nWidth;
  if (nSubItem != -1) column.mask |= LVCF_SUBITEM, column.iSubItem = nSubItem;
  return InsertColumn(nCol, &column);
}
BOOL CListCtrl::DeleteColumn(int nCol) { return AsInt(SendMessage(LVM_DELETECOLUMN, AsWParam(nCol))); }
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const { return AsInt(SendMessage(LVM_GETCOLUMN, AsWParam(nCol), AsLParam(pColumn))); }
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) { return AsInt(SendMessage(LVM_SETCOLUMN, AsWParam(nCol), AsLParam(pColumn))); }
int CListCtrl::GetColumnWidth(int nCol) const { return AsInt(SendMessage(LVM_GETCOLUMNWIDTH, AsWParam(nCol))); }
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  // The width travels in the low word alone, so LVSCW_AUTOSIZE (-1) is sent as 65535 and
  // LVSCW_AUTOSIZE_USEHEADER (-2) as 65534. Bits above the sixteenth are dropped.
  return AsInt(SendMessage(LVM_SETCOLUMNWIDTH, AsWParam(nCol), MAKELPARAM(static_cast<WORD>(cx), 0)));
}
BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const {
  // A negative count, the default argument, stands for all columns, so piArray must then have room
  // for as many entries as the header has items.
  if (iCount < 0) iCount = GetHeaderCtrl()->GetItemCount();
  return AsInt(SendMessage(LVM_GETCOLUMNORDERARRAY, AsWParam(iCount), AsLParam(piArray)));
}
BOOL CListCtrl::SetColumnOrderArray(int iCount, LPINT piArray) {
  return AsInt(SendMessage(LVM_SETCOLUMNORDERARRAY, AsWParam(iCount), AsLParam(piArray)));
}
// Prefers the object a program has bound to the header, so that its overrides stay in effect, and
// otherwise lends out m_header. The result belongs to the list or to that program; callers must
// not delete it.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  HWND header = HwndOfResult(SendMessage(LVM_GETHEADER));
  if (!header) return nullptr;
  // A class that subclassed the header is the header's object.
  if (auto* bound = dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(header))) return bound;
  // The handle is asked for and stored again on each call, so m_header follows the control's
  // current header. The member is mutable because this happens in a const method.
  m_header.m_hWnd = header;
  return &m_header;
}

// --- CListCtrl: items ---

int CListCtrl::GetItemCount() const { return AsInt(SendMessage(LVM_GETITEMCOUNT)); }
int CListCtrl::InsertItem(const LVITEM* pItem) { return AsInt(SendMessage(LVM_INSERTITEM, 0, AsLParam(pItem))); }
// The cast is needed because LVITEM has one non-const text pointer for both reading and writing;
// an insert only reads it. Use the returned index for later calls on the row, since a sorting list
// may place it elsewhere than nItem.
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
  LVITEM item = ListItemOf(nItem, LVIF_TEXT);
  item.pszText = const_cast<LPSTR>(lpszItem);
  return InsertItem(&item);
}
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
  LVITEM item = ListItemOf(nItem, LVIF_TEXT | LVIF_IMAGE);
  item.pszText = const_cast<LPSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(&item);
}
BOOL CListCtrl::SetItem(const LVITEM* pItem) { return AsInt(SendMessage(LVM_SETITEM, 0, AsLParam(pItem))); }
BOOL CListCtrl::GetItem(LVITEM* pItem) const { return AsInt(SendMessage(LVM_GETITEM, 0, AsLParam(pItem))); }
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
  // The row goes in the message's first parameter, and this message needs no mask, so only the
  // subitem and the text are filled in.
  LVITEM item{};
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPSTR>(lpszText);
  return AsInt(SendMessage(LVM_SETITEMTEXT, AsWParam(nItem), AsLParam(&item)));
}
int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
  LVITEM item{};
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  // nLen counts the terminating null, while the returned length does not: a buffer of 256 holds at
  // most 255 characters of text.
  item.cchTextMax = nLen;
  return AsInt(SendMessage(LVM_GETITEMTEXT, AsWParam(nItem), AsLParam(&item)));
}
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // Grows the buffer until the text fits (a full buffer may mean more).
  for (int size = 256;; size *= 4) {
    // The buffer starts zeroed, so a read that writes nothing and returns 0 yields an empty
    // string.
    std::vector<char> buffer(size);
    int n = GetItemText(nItem, nSubItem, buffer.data(), size);
    // A text of 254 characters is accepted at size 256. A result of 255 could be an exact fit or a
    // cut text, so it is read again with 1024, then 4096 and so on.
    if (n < size - 1) return CString(buffer.data());
  }
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  // With LVIF_PARAM as the only mask bit, the row's text, image and state stay as they are.
  LVITEM item = ListItemOf(nItem, LVIF_PARAM);
  item.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&item);
}
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM item = ListItemOf(nItem, LVIF_PARAM);
  // 0 is returned both for a failed read and for a row whose stored value is 0; callers that must
  // tell them apart should use GetItem.
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
BOOL CListCtrl::DeleteItem(int nItem) { return AsInt(SendMessage(LVM_DELETEITEM, AsWParam(nItem))); }
BOOL CListCtrl::DeleteAllItems() { return AsInt(SendMessage(LVM_DELETEALLITEMS)); }
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  // The comparator receives the two rows' item data, as set by SetItemData, and dwData as its
  // third argument, not row numbers. Rows without distinct data cannot be told apart by it, and
  // row indices held from before the sort may no longer match.
  return AsInt(SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}

// --- CListCtrl: selection ---

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  // Only the bits in nMask change: state 0 with mask LVIS_SELECTED deselects the row and leaves
  // its focus alone. A row of -1 applies the change to all rows.
  LVITEM item{};
  item.state = nState;
  item.stateMask = nMask;
  return AsInt(SendMessage(LVM_SETITEMSTATE, AsWParam(nItem), AsLParam(&item)));
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, AsWParam(nItem), nMask)); }
// The search starts after nItem, so the row passed in is not itself a candidate; -1 starts at the
// top, and a result of -1 means no further match.
int CListCtrl::GetNextItem(int nItem, int nFlags) const { return AsInt(SendMessage(LVM_GETNEXTITEM, AsWParam(nItem), nFlags)); }
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
int CListCtrl::GetSelectionMark() const { return AsInt(SendMessage(LVM_GETSELECTIONMARK)); }
int CListCtrl::SetSelectionMark(int iIndex) { return AsInt(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex)); }
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int first = GetNextItem(-1, LVNI_SELECTED);
  // Adding one keeps row 0 distinct from the end: row 0 becomes position 1, and "none" (-1)
  // becomes the null position.
  return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(first + 1));
}
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  // Undoes the plus one. Callers must check for a null position first, because it would decode to
  // row -1 and restart the walk at the first selected row.
  int row = static_cast<int>(reinterpret_cast<std::uintptr_t>(pos)) - 1;
  // The following row is found before this one is returned. With rows 2 and 5 selected, position 3
  // returns 2 and becomes 6, then 6 returns 5 and becomes null. Deleting row 2 in between would
  // shift row 5 to 4 while the position still names 5.
  int next = GetNextItem(row, LVNI_SELECTED);
  pos = reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next + 1));
  return row;
}

// --- CListCtrl: looks ---

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  // A zero mask makes the new value replace the whole extended style. To add one flag, combine it
  // with GetExtendedStyle() first.
  return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
}
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF cr) { return AsInt(SendMessage(LVM_SETBKCOLOR, 0, cr)); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return AsInt(SendMessage(LVM_SETTEXTCOLOR, 0, cr)); }
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return AsInt(SendMessage(LVM_SETTEXTBKCOLOR, 0, cr)); }
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  // A null pImageList takes the current list away from the control. The previous one comes back
  // wrapped, so a caller can put it back later.
  LRESULT old = SendMessage(LVM_SETIMAGELIST, AsWParam(nImageListType), AsLParam(pImageList ? pImageList->GetSafeHandle() : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}
CImageList* CListCtrl::GetImageList(int nImageListType) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, AsWParam(nImageListType))));
}

// --- CListCtrl: scrolling and geometry ---

BOOL CListCtrl::Scroll(CSize size) { return AsInt(SendMessage(LVM_SCROLL, AsWParam(size.cx), size.cy)); }
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) { return AsInt(SendMessage(LVM_ENSUREVISIBLE, AsWParam(nItem), bPartialOK)); }
CEdit* CListCtrl::EditLabel(int nItem) {
  SendMessage(LVM_EDITLABEL, AsWParam(nItem));
  // The message's own result is not used: asking for the editor afterwards covers both outcomes
  // and binds m_labelEdit when an edit did start.
  return GetEditControl();
}
CEdit* CListCtrl::GetEditControl() const {
  HWND edit = HwndOfResult(SendMessage(LVM_GETEDITCONTROL));
  if (!edit) return nullptr;
  // One member serves every edit, and its handle is refreshed only here. Treat the returned
  // pointer as good for the current edit only, and ask again for the next.
  m_labelEdit.m_hWnd = edit;
  return &m_labelEdit;
}
int CListCtrl::GetTopIndex() const { return AsInt(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return AsInt(SendMessage(LVM_GETCOUNTPERPAGE)); }
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  if (!lpRect) return FALSE;
  // The message reads the wanted part (LVIR_BOUNDS, LVIR_LABEL and so on) from left and then
  // overwrites it with the result. After a failed call left may therefore still hold the code.
  lpRect->left = static_cast<LONG>(nCode);
  return AsInt(SendMessage(LVM_GETITEMRECT, AsWParam(nItem), AsLParam(lpRect)));
}
BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
  // The inputs share the output rectangle: left carries the area and top the subitem, so
  // LVIR_LABEL of subitem 2 is sent as {LVIR_LABEL, 2, 0, 0}. Using a local leaves ref untouched
  // on failure.
  RECT rect{nArea, iSubItem, 0, 0};
  if (!SendMessage(LVM_GETSUBITEMRECT, AsWParam(iItem), AsLParam(&rect))) return FALSE;
  ref = rect;
  return TRUE;
}
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const { return AsInt(SendMessage(LVM_HITTEST, 0, AsLParam(pHitTestInfo))); }
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO info{};
  info.pt = pt;
  int row = HitTest(&info);
  // The flags are stored even when no row was hit, so with a result of -1 they still tell where
  // the point lies.
  if (pFlags) *pFlags = info.flags;
  return row;
}
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) { return AsInt(SendMessage(LVM_SUBITEMHITTEST, 0, AsLParam(pInfo))); }
// This only marks the rows from nFirst through nLast for repainting; they are drawn at the next
// WM_PAINT, which UpdateWindow can bring forward.
BOOL CListCtrl::RedrawItems(int nFirst, int nLast) { return AsInt(SendMessage(LVM_REDRAWITEMS, AsWParam(nFirst), nLast)); }

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT) {}
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Unlike the header, a list also takes the measure message, which is how an owner-drawn list
  // sets its row height.
  constexpr unsigned kDrawAndMeasure = dvr::mfc::kReflectDraw | dvr::mfc::kReflectMeasure;
  if (dvr::mfc::ReflectOwnerDraw<kDrawAndMeasure>(*this, message, lParam, pResult)) return TRUE;
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
