// CTreeCtrl: thin members over the tree view's messages.
#include "platform/mfc/tree_ctrl.h"

#include <cstring>

#include "platform/mfc/image_list.h"

namespace {

// Message parameters and results are plain integers, so pointers and item handles are cast on the
// way in and handles on the way out. A zero result becomes a null handle.
LPARAM L(const void* p) { return reinterpret_cast<LPARAM>(p); }
HTREEITEM H(LRESULT r) { return reinterpret_cast<HTREEITEM>(r); }

// An item's structure asking for (or setting) the `mask` fields of hItem.
TVITEM TreeItemOf(HTREEITEM hItem, UINT mask) {
  // The zeroed structure matters to the setters below, which fill in just the fields they name in
  // mask.
  TVITEM item{};
  item.mask = mask;
  item.hItem = hItem;
  return item;
}

}  // namespace

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // dwStyle is passed on unchanged, so buttons, lines and similar tree styles appear only if the
  // caller asks for them.
  return CWnd::Create(WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) { return H(SendMessage(TVM_INSERTITEM, 0, L(lpInsertStruct))); }
HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  // With TVIF_TEXT alone in the mask, the zeros for images, state and data are placeholders that
  // the tree ignores.
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}
HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                    hInsertAfter);
}
HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  // The overloads taking separate arguments meet here, and the structure overload then sends the
  // message.
  TVINSERTSTRUCT in{};
  in.hParent = hParent;
  in.hInsertAfter = hInsertAfter;
  // The mask decides which of the other arguments count: nImage 3 without TVIF_IMAGE has no
  // effect.
  in.item.mask = nMask;
  // The structure has one non-const text pointer for both reading and writing. Insertion just
  // reads through it, which is why the cast is acceptable.
  in.item.pszText = const_cast<LPSTR>(lpszItem);
  in.item.iImage = nImage;
  in.item.iSelectedImage = nSelectedImage;
  in.item.state = nState;
  in.item.stateMask = nStateMask;
  in.item.lParam = lParam;
  return InsertItem(&in);
}
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, L(hItem))); }
// TVI_ROOT stands for the whole tree here, so one message removes every item.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
BOOL CTreeCtrl::GetItem(TVITEM* pItem) const { return static_cast<BOOL>(SendMessage(TVM_GETITEM, 0, L(pItem))); }
BOOL CTreeCtrl::SetItem(TVITEM* pItem) { return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, L(pItem))); }

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  // Labels are short; a long one is cut rather than read twice.
  char buffer[1024] = {};
  TVITEM item = TreeItemOf(hItem, TVIF_TEXT);
  item.pszText = buffer;
  // The limit includes the terminator, so at most 1023 characters of a label come back. sizeof
  // serves as a character count because the buffer holds single-byte chars.
  item.cchTextMax = sizeof buffer;
  // A failed lookup gives an empty string, which looks the same as an item with an empty label.
  return GetItem(&item) ? CString(buffer) : CString();
}
BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszItem) {
  TVITEM item = TreeItemOf(hItem, TVIF_TEXT);
  item.pszText = const_cast<LPSTR>(lpszItem);
  return SetItem(&item);
}
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEM item = TreeItemOf(hItem, TVIF_PARAM);
  // Zero is returned on failure but is also a legal stored value; call GetItem directly where the
  // difference matters.
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}
BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  TVITEM item = TreeItemOf(hItem, TVIF_PARAM);
  item.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&item);
}
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEM item = TreeItemOf(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE);
  // On failure both output references keep the values the caller gave them.
  if (!GetItem(&item)) return FALSE;
  nImage = item.iImage;
  nSelectedImage = item.iSelectedImage;
  return TRUE;
}
BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  // Both mask bits are set, so both images are replaced. To change one, read the pair with
  // GetItemImage and pass the other back.
  TVITEM item = TreeItemOf(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE);
  item.iImage = nImage;
  item.iSelectedImage = nSelectedImage;
  return SetItem(&item);
}
UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
  // Unlike the other item getters, this needs no TVITEM: the handle travels in wParam and the mask
  // in lParam.
  return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask));
}
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  TVITEM item = TreeItemOf(hItem, TVIF_STATE);
  item.state = nState;
  // Bits outside nStateMask keep their value. For example, nState 0 with mask TVIS_BOLD clears
  // bold and leaves the expanded state alone.
  item.stateMask = nStateMask;
  return SetItem(&item);
}
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TVITEM item = TreeItemOf(hItem, TVIF_CHILDREN);
  // A nonzero cChildren of either sign counts as having children, while a failed lookup reads as
  // having none.
  return GetItem(&item) && item.cChildren != 0;
}
// hItem is the parent whose children get sorted, not an item to be moved.
BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, L(hItem))); }

// The walking members below differ just in the relation code sent in wParam. Null means there is
// no such item, so a walk over children starts with GetChildItem and repeats GetNextSiblingItem
// until null.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const { return H(SendMessage(TVM_GETNEXTITEM, nCode, L(hItem))); }
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
// The caret is the tree view's term for the selected item. This code needs no starting item, hence
// the null.
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
HTREEITEM CTreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }

// These are GetNextItem's codes used for setting: TVGN_CARET moves the selection, TVGN_DROPHILITE
// the drop highlight, and TVGN_FIRSTVISIBLE scrolls without selecting.
BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, nCode, L(hItem))); }
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) { return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, L(hItem))); }
BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, L(hItem))); }
UINT CTreeCtrl::GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT)); }

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  // The tree receives the raw list handle, not the wrapper object; a null pImageList takes the
  // current list away.
  LRESULT old = SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                            L(pImageList ? pImageList->GetSafeHandle() : nullptr));
  // The result is the list that was replaced. Nothing here deletes it, so its owner remains
  // responsible for it.
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}
CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageListType))));
}
UINT CTreeCtrl::GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT)); }
void CTreeCtrl::SetIndent(UINT nIndent) { SendMessage(TVM_SETINDENT, nIndent); }
SHORT CTreeCtrl::GetItemHeight() const { return static_cast<SHORT>(SendMessage(TVM_GETITEMHEIGHT)); }
SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight) {
  // Going through unsigned short stops sign extension: -1, which asks for the default height, is
  // sent as 65535 rather than as a full-width value with all upper bits set.
  return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<unsigned short>(cyHeight))));
}
COLORREF CTreeCtrl::SetBkColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(clr))); }
COLORREF CTreeCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETBKCOLOR)); }
COLORREF CTreeCtrl::SetTextColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(clr))); }
COLORREF CTreeCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETTEXTCOLOR)); }

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
  // The null check must come first because the rectangle is written to before the message is sent.
  if (!lpRect) return FALSE;
  std::memcpy(lpRect, &hItem, sizeof hItem);  // the tree reads the item from the rectangle's place
  // When this returns FALSE, the rectangle may still hold the handle's bytes copied in above, so
  // its contents must not be used as coordinates.
  return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly), L(lpRect)));
}
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  TVHITTESTINFO info{};
  info.pt = pt;
  HTREEITEM item = HitTest(&info);
  // The flags are stored even when no item was hit, so a caller can learn where the point fell.
  if (pFlags) *pFlags = info.flags;
  return item;
}
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const { return H(SendMessage(TVM_HITTEST, 0, L(pHitTestInfo))); }
