// CListCtrl and CHeaderCtrl: thin members over the controls' messages.
#include "platform/mfc/list_ctrl.h"

#include <cstdint>
#include <vector>

#include "platform/mfc/image_list.h"
#include "platform/ui/scroll_bar.h"

namespace {

WPARAM W(int value) { return static_cast<WPARAM>(static_cast<std::intptr_t>(value)); }
LPARAM L(const void* p) { return reinterpret_cast<LPARAM>(p); }
int I(LRESULT r) { return static_cast<int>(r); }
HWND HwndOf(LRESULT r) { return HWND(static_cast<std::uint32_t>(r)); }

}  // namespace

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

// --- CHeaderCtrl ---

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_HEADER, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CHeaderCtrl::GetItemCount() const { return I(SendMessage(HDM_GETITEMCOUNT)); }
int CHeaderCtrl::InsertItem(int nPos, HDITEM* phdi) { return I(SendMessage(HDM_INSERTITEM, W(nPos), L(phdi))); }
BOOL CHeaderCtrl::DeleteItem(int nPos) { return I(SendMessage(HDM_DELETEITEM, W(nPos))); }
BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* pHeaderItem) const { return I(SendMessage(HDM_GETITEM, W(nPos), L(pHeaderItem))); }
BOOL CHeaderCtrl::SetItem(int nPos, HDITEM* pHeaderItem) { return I(SendMessage(HDM_SETITEM, W(nPos), L(pHeaderItem))); }
BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const { return I(SendMessage(HDM_GETITEMRECT, W(nIndex), L(lpRect))); }
BOOL CHeaderCtrl::Layout(HDLAYOUT* pHeaderLayout) { return I(SendMessage(HDM_LAYOUT, 0, L(pHeaderLayout))); }
int CHeaderCtrl::OrderToIndex(int nOrder) const { return I(SendMessage(HDM_ORDERTOINDEX, W(nOrder))); }
BOOL CHeaderCtrl::GetOrderArray(LPINT piArray, int iCount) const {
  return I(SendMessage(HDM_GETORDERARRAY, W(iCount), L(piArray)));
}
BOOL CHeaderCtrl::SetOrderArray(int iCount, LPINT piArray) { return I(SendMessage(HDM_SETORDERARRAY, W(iCount), L(piArray))); }
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (pResult) *pResult = TRUE;
  return TRUE;
}

// --- CListCtrl: columns ---

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) { return I(SendMessage(LVM_INSERTCOLUMN, W(nCol), L(pColumn))); }
int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = const_cast<LPSTR>(lpszColumnHeading);
  column.fmt = nFormat;
  if (nWidth != -1) column.mask |= LVCF_WIDTH, column.cx = nWidth;
  if (nSubItem != -1) column.mask |= LVCF_SUBITEM, column.iSubItem = nSubItem;
  return InsertColumn(nCol, &column);
}
BOOL CListCtrl::DeleteColumn(int nCol) { return I(SendMessage(LVM_DELETECOLUMN, W(nCol))); }
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const { return I(SendMessage(LVM_GETCOLUMN, W(nCol), L(pColumn))); }
BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) { return I(SendMessage(LVM_SETCOLUMN, W(nCol), L(pColumn))); }
int CListCtrl::GetColumnWidth(int nCol) const { return I(SendMessage(LVM_GETCOLUMNWIDTH, W(nCol))); }
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  return I(SendMessage(LVM_SETCOLUMNWIDTH, W(nCol), MAKELPARAM(static_cast<WORD>(cx), 0)));
}
BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const {
  if (iCount < 0) iCount = GetHeaderCtrl()->GetItemCount();
  return I(SendMessage(LVM_GETCOLUMNORDERARRAY, W(iCount), L(piArray)));
}
BOOL CListCtrl::SetColumnOrderArray(int iCount, LPINT piArray) {
  return I(SendMessage(LVM_SETCOLUMNORDERARRAY, W(iCount), L(piArray)));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  HWND header = HwndOf(SendMessage(LVM_GETHEADER));
  if (!header) return nullptr;
  // A class that subclassed the header is the header's object.
  if (auto* bound = dynamic_cast<CHeaderCtrl*>(CWnd::FromHandlePermanent(header))) return bound;
  m_header.m_hWnd = header;
  return &m_header;
}

// --- CListCtrl: items ---

int CListCtrl::GetItemCount() const { return I(SendMessage(LVM_GETITEMCOUNT)); }
int CListCtrl::InsertItem(const LVITEM* pItem) { return I(SendMessage(LVM_INSERTITEM, 0, L(pItem))); }
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
  LVITEM item{};
  item.mask = LVIF_TEXT;
  item.iItem = nItem;
  item.pszText = const_cast<LPSTR>(lpszItem);
  return InsertItem(&item);
}
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = nItem;
  item.pszText = const_cast<LPSTR>(lpszItem);
  item.iImage = nImage;
  return InsertItem(&item);
}
BOOL CListCtrl::SetItem(const LVITEM* pItem) { return I(SendMessage(LVM_SETITEM, 0, L(pItem))); }
BOOL CListCtrl::GetItem(LVITEM* pItem) const { return I(SendMessage(LVM_GETITEM, 0, L(pItem))); }
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
  LVITEM item{};
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPSTR>(lpszText);
  return I(SendMessage(LVM_SETITEMTEXT, W(nItem), L(&item)));
}
int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
  LVITEM item{};
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  item.cchTextMax = nLen;
  return I(SendMessage(LVM_GETITEMTEXT, W(nItem), L(&item)));
}
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // Grows the buffer until the text fits (a full buffer may mean more).
  for (int size = 256;; size *= 4) {
    std::vector<char> buffer(size);
    int n = GetItemText(nItem, nSubItem, buffer.data(), size);
    if (n < size - 1) return CString(buffer.data());
  }
}
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  item.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&item);
}
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
BOOL CListCtrl::DeleteItem(int nItem) { return I(SendMessage(LVM_DELETEITEM, W(nItem))); }
BOOL CListCtrl::DeleteAllItems() { return I(SendMessage(LVM_DELETEALLITEMS)); }
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  return I(SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(dwData), reinterpret_cast<LPARAM>(pfnCompare)));
}

// --- CListCtrl: selection ---

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM item{};
  item.state = nState;
  item.stateMask = nMask;
  return I(SendMessage(LVM_SETITEMSTATE, W(nItem), L(&item)));
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, W(nItem), nMask)); }
int CListCtrl::GetNextItem(int nItem, int nFlags) const { return I(SendMessage(LVM_GETNEXTITEM, W(nItem), nFlags)); }
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
int CListCtrl::GetSelectionMark() const { return I(SendMessage(LVM_GETSELECTIONMARK)); }
int CListCtrl::SetSelectionMark(int iIndex) { return I(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex)); }
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int first = GetNextItem(-1, LVNI_SELECTED);
  return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(first + 1));
}
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int row = static_cast<int>(reinterpret_cast<std::uintptr_t>(pos)) - 1;
  int next = GetNextItem(row, LVNI_SELECTED);
  pos = reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next + 1));
  return row;
}

// --- CListCtrl: looks ---

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
}
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF cr) { return I(SendMessage(LVM_SETBKCOLOR, 0, cr)); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return I(SendMessage(LVM_SETTEXTCOLOR, 0, cr)); }
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return I(SendMessage(LVM_SETTEXTBKCOLOR, 0, cr)); }
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  LRESULT old = SendMessage(LVM_SETIMAGELIST, W(nImageListType), L(pImageList ? pImageList->GetSafeHandle() : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}
CImageList* CListCtrl::GetImageList(int nImageListType) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, W(nImageListType))));
}

// --- CListCtrl: scrolling and geometry ---

BOOL CListCtrl::Scroll(CSize size) { return I(SendMessage(LVM_SCROLL, W(size.cx), size.cy)); }
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) { return I(SendMessage(LVM_ENSUREVISIBLE, W(nItem), bPartialOK)); }
CEdit* CListCtrl::EditLabel(int nItem) {
  SendMessage(LVM_EDITLABEL, W(nItem));
  return GetEditControl();
}
CEdit* CListCtrl::GetEditControl() const {
  HWND edit = HwndOf(SendMessage(LVM_GETEDITCONTROL));
  if (!edit) return nullptr;
  m_labelEdit.m_hWnd = edit;
  return &m_labelEdit;
}
int CListCtrl::GetTopIndex() const { return I(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return I(SendMessage(LVM_GETCOUNTPERPAGE)); }
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  if (!lpRect) return FALSE;
  lpRect->left = static_cast<LONG>(nCode);
  return I(SendMessage(LVM_GETITEMRECT, W(nItem), L(lpRect)));
}
BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
  RECT rect{nArea, iSubItem, 0, 0};
  if (!SendMessage(LVM_GETSUBITEMRECT, W(iItem), L(&rect))) return FALSE;
  ref = rect;
  return TRUE;
}
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const { return I(SendMessage(LVM_HITTEST, 0, L(pHitTestInfo))); }
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO info{};
  info.pt = pt;
  int row = HitTest(&info);
  if (pFlags) *pFlags = info.flags;
  return row;
}
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo) { return I(SendMessage(LVM_SUBITEMHITTEST, 0, L(pInfo))); }
BOOL CListCtrl::RedrawItems(int nFirst, int nLast) { return I(SendMessage(LVM_REDRAWITEMS, W(nFirst), nLast)); }

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT) {}
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  } else if (message == WM_MEASUREITEM) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  } else {
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  if (pResult) *pResult = TRUE;
  return TRUE;
}
