// CListCtrl and CHeaderCtrl: the list view and its header as classes.
//
// Each is a CWnd bound to a window of its class (Create makes one;
// SubclassWindow adopts one, which is how a class derived from
// CHeaderCtrl takes over the header of a list: SubclassWindow on
// GetHeaderCtrl()->GetSafeHwnd()). The members send the controls'
// messages (platform/ui/listview/*.h state what they do). Notifications
// reach a derived class through the parent's reflection
// (ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, …) and the like). Threads: as CWnd.
#pragma once

#include "platform/base/base.h"
#include "platform/base/list.h"
#include "platform/mfc/controls.h"
#include "platform/mfc/wnd.h"
#include "platform/ui/listview/listview.h"

class CImageList;

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)
 public:
  CHeaderCtrl() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetItemCount() const;
  int InsertItem(int nPos, HDITEM* phdi);
  BOOL DeleteItem(int nPos);
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
  BOOL SetItem(int nPos, HDITEM* pHeaderItem);
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
  BOOL Layout(HDLAYOUT* pHeaderLayout);
  int OrderToIndex(int nOrder) const;
  BOOL GetOrderArray(LPINT piArray, int iCount) const;
  BOOL SetOrderArray(int iCount, LPINT piArray);
  // Called for HDF_OWNERDRAW items when the parent reflects WM_DRAWITEM.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  CListCtrl() = default;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Columns.
  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
  BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
  int GetColumnWidth(int nCol) const;
  BOOL SetColumnWidth(int nCol, int cx);
  BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1) const;
  BOOL SetColumnOrderArray(int iCount, LPINT piArray);
  CHeaderCtrl* GetHeaderCtrl() const;

  // Items.
  int GetItemCount() const;
  int InsertItem(const LVITEM* pItem);
  int InsertItem(int nItem, LPCSTR lpszItem);
  int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
  BOOL SetItem(const LVITEM* pItem);
  BOOL GetItem(LVITEM* pItem) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

  // Selection and focus.
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  UINT GetItemState(int nItem, UINT nMask) const;
  int GetNextItem(int nItem, int nFlags) const;
  UINT GetSelectedCount() const;
  int GetSelectionMark() const;
  int SetSelectionMark(int iIndex);
  // Walks the selected rows: the position is the row plus one, 0 at the end.
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;

  // Looks.
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD dwNewStyle);
  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF cr);
  COLORREF GetTextColor() const;
  BOOL SetTextColor(COLORREF cr);
  COLORREF GetTextBkColor() const;
  BOOL SetTextBkColor(COLORREF cr);
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  CImageList* GetImageList(int nImageListType) const;

  // Scrolling and geometry.
  BOOL Scroll(CSize size);
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  // Starts the in-place edit of the item's label (LVS_EDITLABELS); its
  // editor, or null when refused. GetEditControl: the editor of an edit in
  // progress, else null.
  CEdit* EditLabel(int nItem);
  CEdit* GetEditControl() const;
  int GetTopIndex() const;
  int GetCountPerPage() const;
  // GetScrollPos and GetScrollLimit are CWnd's.
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
  int HitTest(LVHITTESTINFO* pHitTestInfo) const;
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  int SubItemHitTest(LPLVHITTESTINFO pInfo);
  BOOL RedrawItems(int nFirst, int nLast);

  // Called for each row of an LVS_OWNERDRAWFIXED list when the parent
  // reflects WM_DRAWITEM; MeasureItem for WM_MEASUREITEM.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  mutable CHeaderCtrl m_header;  // bound on first use when nobody subclassed the header
  mutable CEdit m_labelEdit;     // the label editor, bound while an edit runs
};
