// CGridCellList: the in-place drop-down editor of a combo cell, and
// CGridListEdit, the subclass of its edit field (control id 1001).
//
// Made on the heap by CGridCellCombo::Edit as a child of the grid over the
// cell; the list drops down at once, at most 200 pixels wide. It ends when
// it loses the focus to another window, on Tab, Enter or Escape (which
// restores the initial text), on an arrow or page key with Ctrl held, and,
// for a pick-only list (CBS_DROPDOWNLIST), as soon as an entry is picked;
// the grid's parent then also hears code 1 for the cell. A drop-down with
// an edit field does not end on a pick.
//
// Ending sends its owner (the grid) exactly one LVN_ENDLABELEDIT, however
// many of these ways meet (a pick moves the focus too), and posts itself
// WM_CLOSE; the object deletes itself with its window. GUI thread only.
#pragma once

#include "setup/controls/grid/grid_types.h"

// The edit field's id inside a combo box.
#define IDC_GRID_COMBO_EDIT 1001

class CGridListEdit : public CEdit {
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  DECLARE_MESSAGE_MAP()
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
};

class CGridCellList : public CComboBox {
 public:
  CGridCellList(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, COLORREF crFore,
                COLORREF crBack, const CStringArray& Items, const CString& sInitText, UINT nFirstChar);

  // Reports and closes, once; later calls do nothing.
  void EndEdit();
  // Widest option + a scroll bar + "0", at most 200 pixels.
  int GetCorrectDropWidth();
  UINT GetLastKey() const { return m_nLastChar; }

 protected:
  DECLARE_MESSAGE_MAP()
  void PostNcDestroy() override {
    if (m_bCreated) delete this;
  }
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnDropdown();
  afx_msg void OnSelChange();

  void LeaveWith(UINT nKey);
  void PlaceCaret(UINT nFirstChar);
  BOOL IsPickOnly() const { return (GetStyle() & 0x3u) == CBS_DROPDOWNLIST; }

  CGridListEdit m_edit;
  int m_nNumLines = 4;
  CString m_sInitText;
  int m_nRow;
  int m_nCol;
  UINT m_nLastChar = 0;
  BOOL m_bExitOnArrows = FALSE;
  COLORREF m_crForeClr;
  COLORREF m_crBackClr;
  BOOL m_bEnded = FALSE;
  BOOL m_bCreated = FALSE;
};
