// CGridCellEdit: the in-place text editor of a grid cell.
//
// Made on the heap by CGridCell::Edit as a child of the grid over the
// cell's rectangle; it takes the keyboard focus at once and deletes itself
// when its window is destroyed. It ends when it loses the focus or on a
// leaving key (Tab, Enter, Escape which restores the initial text, and,
// unless the edit began with a mouse click, the arrow and page keys; with
// Ctrl held those always leave). Ending sends its owner (the grid)
// exactly one LVN_ENDLABELEDIT with a GridEditNotify (row, column, final
// text, and the leaving key in item.lParam, 0 when the focus was lost) and
// then closes the window.
//
// While text is typed the editor widens to fit it, never beyond the
// grid's client right edge. GUI thread only.
#pragma once

#include "setup/controls/grid/grid_types.h"

class CGridCellEdit : public CEdit {
 public:
  // nFirstChar: 1 (mouse) or Enter put the caret at the end; Backspace too
  // and then deletes; Tab, Space and the page and arrow keys select all;
  // any other character replaces the text.
  CGridCellEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                const CString& sInitText, UINT nFirstChar);

  // Reports and closes, once; later calls do nothing.
  void EndEdit();
  UINT GetLastKey() const { return m_nLastChar; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  DECLARE_MESSAGE_MAP()
  // Only a window that was made owns the object; when making it failed the
  // creator deletes the object.
  void PostNcDestroy() override {
    if (m_bCreated) delete this;
  }

  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();

  // Gives the focus back to the grid, which ends the edit.
  void LeaveWith(UINT nKey);
  void WidenToText();

  int m_nRow;
  int m_nColumn;
  CString m_sInitText;
  UINT m_nLastChar = 0;
  BOOL m_bExitOnArrows;
  CRect m_Rect;
  BOOL m_bEnded = FALSE;
  BOOL m_bCreated = FALSE;
};

// One end-of-edit report from an editor window to its owner (the owner
// window, else the parent); nothing when there is none.
void SendEndEditNotify(CWnd* pEditor, int nRow, int nColumn, const CString& text, UINT nLastKey);

// The page and arrow keys, with which an editor may leave its cell.
bool IsArrowOrPageKey(UINT nChar);
bool IsControlHeld();

// How an editor over a cell starts from the key that opened it: the mouse,
// Enter and Backspace put the caret at the end, other keys select the text;
// Backspace and a character are then typed into it. The text editor takes
// Tab and Space as moving keys (bTabAndSpaceMove); the list's field types them.
struct FirstKeyStart {
  bool bSelectAll;
  bool bTypeKey;
};
FirstKeyStart StartForFirstKey(UINT nFirstChar, bool bTabAndSpaceMove);
