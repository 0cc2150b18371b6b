// lyskor::CGridCtrl: the viewer's grid, the shared grid control
// (setup/controls/grid/grid_ctrl.h) with the viewer's differences, made
// through the shared grid's hooks and policies. New cells are
// lyskor::CGridCell (see grid_cell.h); everything not named here is the
// shared grid's.
//
// Window and OLE. The constructor initialises OLE for the thread when
// nobody has; the grid never ends it. Creating or attaching the window
// gives it the client edge at once (the window is moved one pixel larger
// and back so that the new frame takes effect); the drop target is
// registered when the grid handles its first WM_SIZE.
//
// Notifications to the parent (WM_NOTIFY, GridCellNotify). The parent may
// refuse by answering below 0:
// - LVN_BEGINLABELEDIT (-105) before an editor opens and before a text
//   change by clearing or pasting: refused, nothing opens or changes.
// - LVN_ENDLABELEDIT (-106) when a changed text is committed (after the
//   cell's ValidateEdit accepted it): refused, the old text comes back and
//   the cell is not marked modified. An unchanged text sends nothing.
// - LVN_ITEMCHANGING (-100) / LVN_ITEMCHANGED (-101) around a selection
//   change: a keyboard move (both for the new cell), a press that begins a
//   selection (-100 for the pressed cell at the press, -101 for the focus
//   cell at the release, then NM_CLICK (-2) for the pressed cell), a
//   release on the selection that dragged nothing (NM_CLICK and -100 for
//   the pressed cell, then the selection and focus are cleared and -101
//   comes for (-1, -1)) and select all. SetFocusCell itself sends nothing.
//   A press that prepares an edit (on the focus cell, inside its text
//   rectangle, editable, without Ctrl) sends none of them.
// - NM_DBLCLK (-3) for a double-clicked cell; the editor opens first when
//   the click lies in the text rectangle of a data cell.
// - LVN_ODCACHEHINT (-113) in virtual mode around every repaint, copy and
//   auto-size: the range to be read, then (-1, -1, -1, -1).
//
// Keys (besides the shared grid's): arrows, Tab, Home and End skip rows
// of height 0 and columns of width 0; Tab past the last column goes on to
// the first column of the next shown row (Shift+Tab back to the last
// column of the previous one), and stays at the last cell; Delete empties
// every selected cell through ChangeCellText. Every scroll bar a key moved
// hears SB_ENDSCROLL at the end. WM_IME_CHAR opens the focus cell's editor
// with the character (not with Ctrl held, while the mouse works or for
// Escape).
//
// Threads: the GUI thread of the dialog only.
#pragma once

#include "setup/controls/grid/grid_ctrl.h"
#include "viewer/grid/grid_cell.h"

namespace lyskor {

// An order of two cells for SortItems: below 0, 0 or above 0; `data` is
// the caller's value, passed through. Either cell may be NULL.
using GridCompareFunc = int (*)(CGridCellBase* pCell1, CGridCellBase* pCell2, LPARAM data);

class CGridCtrl : public ::CGridCtrl {
  DECLARE_DYNCREATE(CGridCtrl)
 public:
  CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);

  // --- editing ---
  // Commits an editor's text: a changed text is set, validated by the
  // cell and announced with LVN_ENDLABELEDIT; accepted, the cell is marked
  // modified and redrawn, refused, the old text is back. The cell's
  // OnEndEdit runs in every case.
  void OnEndEditCell(int nRow, int nCol, CString str) override;
  // The guarded text change: an editable cell only, after the parent
  // accepted LVN_BEGINLABELEDIT; then as OnEndEditCell commits.
  void ChangeCellText(int nRow, int nCol, LPCSTR str);
  // Empties every selected cell through ChangeCellText (editable grid).
  void ClearSelectedCells();

  // --- sorting (the data rows, by one column's cells) ---
  // The order SortItems uses when given none; NULL for the cells' texts.
  void SetCompareFunction(GridCompareFunc pfnCompare) { m_pfnCompare = pfnCompare; }
  GridCompareFunc GetCompareFunction() const { return m_pfnCompare; }
  // Store the column and direction, end any edit and sort; FALSE for a
  // column outside the grid or fewer than two data rows. Selection and
  // focus stay as they are.
  BOOL SortItems(int nCol, BOOL bAscending) override;
  BOOL SortItems(int nCol, BOOL bAscending, LPARAM data);
  BOOL SortItems(GridCompareFunc pfnCompare, int nCol, BOOL bAscending, LPARAM data);
  // The texts byte by byte; 0 when a cell is missing.
  static int pfnCellTextCompare(CGridCellBase* pCell1, CGridCellBase* pCell2, LPARAM data);
  // The texts as numbers (atol: "x" is 0): -1, 0 or 1; 0 when a cell is
  // missing.
  static int pfnCellNumericCompare(CGridCellBase* pCell1, CGridCellBase* pCell2, LPARAM data);

  // --- selection and the clipboard ---
  // As the shared grid's, under the wait cursor.
  using ::CGridCtrl::SetSelectedRange;
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE,
                        BOOL bSelectCells = TRUE) override;
  // CF_TEXT pasted from the cell: lines (at "\n"; "\r\n" counts as one)
  // go down, pieces (at tab or comma, trimmed) go right, over shown rows
  // and columns to the grid's last; each piece through ChangeCellText.
  // Afterwards the pasted block is the selection (bSelectPasted) or the
  // selection and focus are cleared. A drop pastes without selecting.
  BOOL PasteClipboardText(GridCellId cell, COleDataObject* pDataObject) override;
  BOOL PasteClipboardText(GridCellId cell, COleDataObject* pDataObject, BOOL bSelectPasted);
  // Into the top-left selected cell, else the focus cell, else the top-left
  // shown data cell; into that cell's open text editor when it has one.
  void OnEditPaste() override;
  // LVN_ITEMCHANGING for the last pressed cell, every data cell selected,
  // LVN_ITEMCHANGED for the focus cell.
  void OnEditSelectAll() override;

  // As the shared grid's, and the keyboard focus is given back to the
  // window that had it (scrolling ends an edit).
  using ::CGridCtrl::EnsureVisible;
  void EnsureVisible(int nRow, int nCol) override;
  // A viewer cell with its format from the default cell of its kind.
  CGridCellBase* CreateCell(int nRow, int nCol) override;

 protected:
  DECLARE_MESSAGE_MAP()

  void PreSubclassWindow() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnImeChar(WPARAM wParam, LPARAM lParam);

  // The shared grid's hooks, as the viewer needs them.
  BOOL ConfirmEditStart(int nRow, int nCol) override;
  void NotifyEditEnded(int nRow, int nCol) override;
  void NotifyFocusLeaving(const GridCellId& cell) override;
  void NotifyFocusEntered(const GridCellId& cell) override;
  void NotifySelectionStarting(const GridCellId& cell) override;
  void EndSelectionPress(const GridCellId& down, const CPoint& point) override;
  void EndUndraggedPress(const GridCellId& down, const CPoint& point) override;
  void SelectByKeyboard(const GridCellId& cell, BOOL bTakeAsStart) override;
  BOOL PressPreparesEdit(const GridCellId& cell, const CPoint& point, UINT nFlags) override;
  BOOL DoubleClickEdits(const GridCellId& cell, const CPoint& point) override;
  void OnDeleteKey() override;
  GridCellId CellForKey(UINT nChar, BOOL bShift, BOOL bCtrl, BOOL& bWrapped, BOOL& bHandled) override;
  void PasteCellText(int nRow, int nCol, LPCSTR szText) override;
  ::CGridCell& VirtualModeCell() const override;

  // Sets a changed text, asks the cell and the parent, and keeps or undoes.
  void CommitText(int nRow, int nCol, LPCSTR szText);
  // Whether a client point lies in the cell's text rectangle.
  BOOL InTextRect(const GridCellId& cell, const CPoint& point);
  // The focus cell's click operation, then NM_CLICK for the pressed cell.
  void ClickFocusCell(const GridCellId& down, const CPoint& point);

  GridCompareFunc m_pfnCompare = nullptr;
};

}  // namespace lyskor
