// CGridCtrl: a spreadsheet-like control of cells in rows and columns, of
// which the first rows and columns may be fixed (headings that do not
// scroll), with a focus cell, a selection, in-place editing through the
// cells' own editors and a virtual mode in which the parent supplies every
// cell on demand.
//
// Object and window. The object exists before its window: a page holds it
// as a member (counts 0) and attaches it to a custom control of window
// class "MFCGridCtrl" in its dialog (SubclassWindow / dialog data
// exchange), or calls Create. Counts, sizes and contents may be set before
// the window exists; redraws, scroll bars and notifications wait for it.
//
// Cells. Each slot holds one cell object made by CreateCell from the
// grid's cell class (CGridCell unless SetDefaultCellType / SetCellType say
// otherwise; a class that does not derive from CGridCellBase is refused).
// The grid owns the cells and deletes them through DestroyCell: pointers
// from GetCell are valid only until the next structural change. In
// virtual mode no cells are stored; GetCell answers one shared cell filled
// by the GridTextCallback or by an LVN_GETDISPINFO request to the parent,
// valid until the next GetCell of any grid.
//
// Notifications (WM_NOTIFY to the owner, else the parent, with the grid's
// control id): GridCellNotify for NM_CLICK, NM_DBLCLK, NM_RCLICK,
// LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT,
// LVN_BEGINDRAG and code 1 from a pick-only combo cell; GridRangeHint for
// LVN_ODCACHEHINT; GridEditNotify for LVN_GETDISPINFO.
//
// Input. A press on the focus cell of an editable grid prepares an edit
// that opens on release; presses elsewhere select (cells, whole rows in
// list mode, columns or rows from the headings) or, on a heading border,
// size the column or row; a Ctrl-drag adds to the selection. Keys move the
// focus with the selection following; typed characters, F2 and a double
// click open the focus cell's editor, and an edit ended by Tab or a page
// or arrow key walks on to the next cell and opens it.
//
// Overriding. The operations a derived grid family changes are virtual
// (editing, whether an edit may start, what the parent hears when it
// ends, and its validation; focus and its notifications, selection
// ranges and keyboard selection, the navigation keys, whether a press
// prepares an edit, what a press that selects and its release tell the
// parent, whether a double click edits; the Delete key, heading clicks,
// the edit commands and each pasted piece, dragging, sorting, drawing,
// cell creation and the virtual-mode cell, scroll-bar set-up, bringing a
// cell into view); smaller differences are protected policy members whose
// defaults are this grid's (m_bFocusPressSelects and those after it).
// Message handlers are reached through the message map, which a derived
// map may override entry by entry.
//
// Threads: the GUI thread of the dialog only; nothing is locked.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/mfc/afx_res.h"
#include "platform/mfc/print_info.h"
#include "setup/controls/grid/grid_cell.h"
#include "setup/controls/grid/grid_drop_handler.h"
#include "setup/controls/grid/grid_text_widths.h"
#include "setup/controls/grid/grid_title_tip.h"

#define GRIDCTRL_CLASSNAME "MFCGridCtrl"

class CGridCtrl : public CWnd {
  DECLARE_DYNCREATE(CGridCtrl)
 public:
  // What the mouse is doing (one at a time).
  enum MouseMode {
    MOUSE_NOTHING = 0,
    MOUSE_SELECT_ALL = 1,
    MOUSE_SELECT_COL = 2,
    MOUSE_SELECT_ROW = 3,
    MOUSE_SELECT_CELLS = 4,
    MOUSE_OVER_ROW_DIVIDE = 6,
    MOUSE_SIZING_ROW = 7,
    MOUSE_OVER_COL_DIVIDE = 8,
    MOUSE_SIZING_COL = 9,
    MOUSE_PREPARE_EDIT = 10,
    MOUSE_PREPARE_DRAG = 11,
    MOUSE_DRAGGING = 12,
  };

  CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrl() override;

  // Registers "MFCGridCtrl" unless it is registered already.
  static BOOL RegisterWindowClass();
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID,
              DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);

  // --- structure (TRUE when done) ---
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }
  BOOL SetRowCount(int nRows = 10);
  BOOL SetColumnCount(int nCols = 10);
  BOOL SetFixedRowCount(int nFixedRows = 1);
  BOOL SetFixedColumnCount(int nFixedCols = 1);
  BOOL DeleteRow(int nRow);
  BOOL DeleteAllItems();

  void SetVirtualMode(BOOL bVirtual);
  BOOL GetVirtualMode() const { return m_bVirtualMode; }
  void SetCallbackFunc(GridTextCallback pCallback, LPARAM lParam) {
    m_pfnCallback = pCallback;
    m_lParam = lParam;
  }
  GridTextCallback GetCallbackFunc() const { return m_pfnCallback; }

  // The class of new cells; FALSE for a class that is no cell class.
  BOOL SetDefaultCellType(CRuntimeClass* pRuntimeClass);
  // Replaces one cell by a new one of the class, keeping its contents.
  BOOL SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass);

  // --- cells and items ---
  CGridCellBase* GetCell(int nRow, int nCol) const;
  CString GetItemText(int nRow, int nCol) const;
  BOOL SetItemText(int nRow, int nCol, LPCSTR str);
  UINT GetItemState(int nRow, int nCol) const;
  BOOL SetItemState(int nRow, int nCol, UINT state);
  LPARAM GetItemData(int nRow, int nCol) const;
  BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
  int GetItemImage(int nRow, int nCol) const;
  BOOL SetItemImage(int nRow, int nCol, int iImage);
  UINT GetItemFormat(int nRow, int nCol) const;
  BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);
  BOOL SetCellBackColor(int nRow, int nCol, COLORREF cr);
  BOOL SetCellTextColor(int nRow, int nCol, COLORREF cr);
  COLORREF GetCellBackColor(int nRow, int nCol) const;
  COLORREF GetCellTextColor(int nRow, int nCol) const;

  int GetRowHeight(int nRow) const;
  int GetColumnWidth(int nCol) const;
  BOOL SetRowHeight(int row, int height);
  BOOL SetColumnWidth(int col, int width);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  long GetTotalHeight() const;
  long GetTotalWidth() const;

  BOOL IsValid(int nRow, int nCol) const;
  BOOL IsValid(const GridCellId& cell) const { return IsValid(cell.row, cell.col); }
  BOOL IsValid(const GridCellRange& range) const;
  BOOL IsCellEditable(int nRow, int nCol) const;
  BOOL IsCellEditable(const GridCellId& cell) const { return IsCellEditable(cell.row, cell.col); }
  BOOL IsCellSelected(int nRow, int nCol) const;
  BOOL IsCellSelected(const GridCellId& cell) const { return IsCellSelected(cell.row, cell.col); }
  BOOL IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }

  // Marks a cell (or, for row or column <= 0, the grid only; below 0 with
  // m_bMarkHeadingCells) modified or not; clearing the grid-wide flag
  // clears every cell's mark.
  void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);
  BOOL GetModified(int nRow = -1, int nCol = -1) const;

  CGridDefaultCell* GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const;
  void ResetDefaultCells();

  CImageList* GetImageList() const { return m_pImageList; }
  // The grid does not own the list.
  void SetImageList(CImageList* pList) { m_pImageList = pList; }

  // --- settings: plain stores, no redraw ---
  void SetGridBkColor(COLORREF clr) { m_crGridBkColour = clr; }
  COLORREF GetGridBkColor() const { return m_crGridBkColour; }
  void SetGridLineColor(COLORREF clr) { m_crGridLineColour = clr; }
  COLORREF GetGridLineColor() const { return m_crGridLineColour; }
  void SetTitleTipBackClr(COLORREF clr = CLR_DEFAULT) { m_crTTipBackClr = clr; }
  COLORREF GetTitleTipBackClr() const { return m_crTTipBackClr; }
  void SetTitleTipTextClr(COLORREF clr = CLR_DEFAULT) { m_crTTipTextClr = clr; }
  COLORREF GetTitleTipTextClr() const { return m_crTTipTextClr; }
  void SetGridLines(int nWhichLines = GRID_LINES_BOTH) { m_nGridLines = nWhichLines; }
  int GetGridLines() const { return m_nGridLines; }
  void SetEditable(BOOL b = TRUE) { m_bEditable = b; }
  BOOL IsEditable() const { return m_bEditable; }
  void SetListMode(BOOL b = TRUE) { m_bListMode = b; }
  BOOL GetListMode() const { return m_bListMode; }
  void SetSingleRowSelection(BOOL b = TRUE) { m_bSingleRowSelection = b; }
  BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
  void SetSingleColSelection(BOOL b = TRUE) { m_bSingleColSelection = b; }
  BOOL GetSingleColSelection() const { return m_bSingleColSelection; }
  void EnableSelection(BOOL b = TRUE) { m_bEnableSelection = b; }
  BOOL IsSelectable() const { return m_bEnableSelection; }
  void SetFixedColumnSelection(BOOL b) { m_bFixedColumnSelection = b; }
  BOOL GetFixedColumnSelection() const { return m_bFixedColumnSelection; }
  void SetFixedRowSelection(BOOL b) { m_bFixedRowSelection = b; }
  BOOL GetFixedRowSelection() const { return m_bFixedRowSelection; }
  void EnableDragAndDrop(BOOL b = TRUE) { m_bAllowDragAndDrop = b; }
  BOOL GetDragAndDrop() const { return m_bAllowDragAndDrop; }
  void SetRowResize(BOOL b = TRUE) { m_bAllowRowResize = b; }
  BOOL GetRowResize() const { return m_bAllowRowResize; }
  void SetColumnResize(BOOL b = TRUE) { m_bAllowColumnResize = b; }
  BOOL GetColumnResize() const { return m_bAllowColumnResize; }
  void SetHeaderSort(BOOL b = TRUE) { m_bSortOnClick = b; }
  BOOL GetHeaderSort() const { return m_bSortOnClick; }
  void SetHandleTabKey(BOOL b = TRUE) { m_bHandleTabKey = b; }
  BOOL GetHandleTabKey() const { return m_bHandleTabKey; }
  void SetDoubleBuffering(BOOL b = TRUE) { m_bDoubleBuffer = b; }
  BOOL GetDoubleBuffering() const { return m_bDoubleBuffer; }
  void EnableTitleTips(BOOL b = TRUE) { m_bTitleTips = b; }
  BOOL GetTitleTips() const { return m_bTitleTips; }
  void EnableHiddenColUnhide(BOOL b = TRUE) { m_bHiddenColUnhide = b; }
  BOOL GetHiddenColUnhide() const { return m_bHiddenColUnhide; }
  void EnableHiddenRowUnhide(BOOL b = TRUE) { m_bHiddenRowUnhide = b; }
  BOOL GetHiddenRowUnhide() const { return m_bHiddenRowUnhide; }
  void EnableColumnHide(BOOL b = TRUE) { m_bAllowColHide = b; }
  BOOL GetColumnHide() const { return m_bAllowColHide; }
  void EnableRowHide(BOOL b = TRUE) { m_bAllowRowHide = b; }
  BOOL GetRowHide() const { return m_bAllowRowHide; }
  void SetTrackFocusCell(BOOL b) { m_bTrackFocusCell = b; }
  BOOL GetTrackFocusCell() const { return m_bTrackFocusCell; }
  void SetFrameFocusCell(BOOL b) { m_bFrameFocus = b; }
  BOOL GetFrameFocusCell() const { return m_bFrameFocus; }
  void SetScreenScaledPrinting(BOOL b) { m_bWysiwygPrinting = b; }
  BOOL GetScreenScaledPrinting() const { return m_bWysiwygPrinting; }
  void SetShadedPrintOut(BOOL b = TRUE) { m_bShadedPrintOut = b; }
  BOOL GetShadedPrintOut() const { return m_bShadedPrintOut; }
  void SetAutoSizeStyle(int nStyle = GRID_AUTOSIZE_BOTH) { m_nAutoSizeColumnStyle = nStyle; }
  int GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }
  void SetRedraw(BOOL bAllowDraw) { m_bAllowDraw = bAllowDraw; }
  BOOL GetRedraw() const { return m_bAllowDraw; }
  int GetSortColumn() const { return m_nSortColumn; }
  BOOL GetSortAscending() const { return m_bAscending; }
  void SetSortAscending(BOOL b) { m_bAscending = b; }
  // Stores the sort column and redraws the old and new heading cell.
  void SetSortColumn(int nCol);
  UINT GetMouseScrollLines() const { return m_nRowsPerWheelNotch; }

  // --- focus and selection ---
  // Moves the focus (raised out of the fixed area) and answers the old one.
  virtual GridCellId SetFocusCell(GridCellId cell);
  GridCellId SetFocusCell(int nRow, int nCol) { return SetFocusCell(GridCellId(nRow, nCol)); }
  GridCellId GetFocusCell() const { return m_idCurrentCell; }
  virtual void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE,
                                BOOL bSelectCells = TRUE);
  void SetSelectedRange(const GridCellRange& range, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE) {
    SetSelectedRange(range.m_nMinRow, range.m_nMinCol, range.m_nMaxRow, range.m_nMaxCol, bForceRepaint,
                     bSelectCells);
  }
  void ResetSelectedRange();
  GridCellRange GetSelectedCellRange() const;
  // The data cells, all of them.
  void SelectAllCells();
  // Data rows of the cell's column (or of the columns from the selection
  // start to it); data columns of the cell's row (or rows); the rectangle
  // from the selection start to the cell.
  void SelectColumns(GridCellId currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void SelectRows(GridCellId currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void SelectCells(GridCellId currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  // Selects by the mouse mode (all, columns, rows or cells) up to the cell.
  void OnSelecting(const GridCellId& currentCell);
  // Whether a client point lies on a column border in the fixed rows, or
  // on a row border in the fixed columns (where sizing starts).
  BOOL IsOnColumnDivider(const CPoint& point);
  BOOL IsOnRowDivider(const CPoint& point);
  int GetMouseMode() const { return m_MouseMode; }

  // --- heading clicks ---
  // A cell of the fixed rows: sorts by its column (when heading sorting is
  // on) and selects its column (or everything for a corner cell).
  virtual void OnFixedRowClick(GridCellId& cell);
  // A cell of the fixed columns: selects its row (or everything).
  virtual void OnFixedColumnClick(GridCellId& cell);

  // The edit commands, also reached by Ctrl+C/X/V/A, Ctrl+Insert and
  // Shift+Insert, dragging, sorting and sizing are declared with the
  // clipboard below.
  int GetSelectedCount() const { return static_cast<int>(m_SelectedCellMap.size()); }

  // --- editing ---
  // Opens the cell's editor (editable cells only, after bringing the cell
  // into view); nChar the key or VK_LBUTTON that started it.
  virtual void OnEditCell(int nRow, int nCol, CPoint point, UINT nChar);
  // Asks the focus cell's open editor to end.
  virtual void EndEditing();
  // Stores an edited text when it changed; the cell's OnEndEdit runs always.
  virtual void OnEndEditCell(int nRow, int nCol, CString str);
  // Whether a cell takes a new text (asks the cell).
  virtual BOOL ValidateEdit(int nRow, int nCol, LPCSTR str);
  // The title tip over a cell whose text does not fit, and its hiding.
  virtual void ShowTitleTip(const GridCellId& cell);
  virtual void HideTitleTip();

  // --- notifications ---
  // Sends a GridCellNotify; the parent's answer, 0 when nothing was sent.
  LRESULT SendMessageToParent(int nRow, int nCol, int nMessage) const;
  LRESULT SendDisplayRequestToParent(GridEditNotify* pNotify) const;
  LRESULT SendCacheHintToParent(const GridCellRange& range) const;

  // --- geometry and drawing (invalidate / redraw only an existing window
  // with redraw allowed) ---
  void Refresh();
  virtual void ResetScrollBars();
  BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr);
  BOOL RedrawCell(const GridCellId& cell, CDC* pDC = nullptr) { return RedrawCell(cell.row, cell.col, pDC); }
  BOOL InvalidateCellRect(int nRow, int nCol);
  BOOL GetCellOrigin(int nRow, int nCol, LPPOINT p);
  BOOL GetCellRect(int nRow, int nCol, LPRECT pRect);
  BOOL GetCellRect(const GridCellId& cell, LPRECT pRect) { return GetCellRect(cell.row, cell.col, pRect); }
  BOOL IsCellVisible(int nRow, int nCol);
  BOOL IsCellVisible(const GridCellId& cell) { return IsCellVisible(cell.row, cell.col); }
  // The first data cell at the top left of the scrolled view (cached).
  GridCellId GetFirstScrollCell();
  // From the top-left cell to the last data row and column that start in
  // the client area; pRect gets (0, 0) to the right and bottom of that
  // area, capped at the client rectangle.
  GridCellRange GetVisibleScrollRange(LPRECT pRect = nullptr);
  // The cell under a client point; -1 in a coordinate off the cells (and,
  // without bAllowFixed, over the fixed rows or columns).
  GridCellId GetCellFromPt(CPoint point, BOOL bAllowFixed = TRUE);
  // Scrolls line by line until the cell shows as far as it can.
  virtual void EnsureVisible(int nRow, int nCol);
  void EnsureVisible(const GridCellId& cell) { EnsureVisible(cell.row, cell.col); }
  // A point relative to the cell's top-left corner ((-1, -1) when the
  // cell has no rectangle).
  CPoint GetClickOffset(int nRow, int nCol, const CPoint& point);
  // Pixel scroll position of SB_HORZ or SB_VERT; the tracking position
  // when asked; 0 when the bar gives nothing.
  int GetScrollPosition(int nBar, BOOL bGetTrackPos = FALSE);
  BOOL SetScrollPosition(int nBar, int nPos, BOOL bRedraw = TRUE);
  // SB_HORZ, SB_VERT or SB_BOTH; keeps the visibility bits.
  void ShowScrollBar(int nBar, BOOL bShow = TRUE);
  int GetScrollBarState() const { return m_nBarState; }

  // --- overridables of the grid family ---
  // Makes the cell object of a slot (NULL when the cell class is refused).
  virtual CGridCellBase* CreateCell(int nRow, int nCol);
  // Clears the slot's state (and so its selection) and deletes the cell.
  virtual void DestroyCell(int nRow, int nCol);
  // Draws everything inside the DC's clip box.
  virtual void OnDraw(CDC* pDC);

  static int GetWheelScrollLines();
  // Widths of cell texts measured while drawing (see GridTextWidths).
  GridTextWidths& GetTextWidths() { return m_textWidths; }

  // === Clipboard, drag and drop, sorting, sizing, printing, element rows ===
  // Text travels as CF_TEXT: cells of a row separated by tabs, rows by line
  // feeds, one zero byte at the end; hidden rows and columns are skipped.
  // A data source holding the selected cells' texts (unselected cells of
  // the range give empty texts); NULL when nothing valid is selected or
  // memory runs out. The caller owns it.
  virtual COleDataSource* CopySelection();
  // Empties every selected, editable, visible cell (editable grid only).
  virtual void CutSelection();
  // Pastes CF_TEXT with its top-left piece at the cell: lines go down,
  // pieces (split at tab, comma, line feed and trimmed) go right, hidden
  // rows and columns are skipped. TRUE when pasted.
  virtual BOOL PasteClipboardText(GridCellId cell, COleDataObject* pDataObject);
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);

  // Drags the selection out (drag and drop allowed only); a drop taken as
  // a move empties the source cells. Runs the modal drag loop.
  virtual void OnBeginDrag();
  // Drop side, called by the drop target: the data cell under the point
  // carries the drop highlight.
  DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  void OnDragLeave();
  BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  // The focus cell's picture in a new image list (the caller owns it);
  // the hot spot gets the cell's size. NULL on failure.
  virtual CImageList* CreateDragImage(CPoint* pHotSpot);
  GridCellId GetDropCell() const { return m_LastDragOverCell; }

  // Sorts the data rows whole by the texts of a column in byte order;
  // clears the selection and focus first. FALSE for an invalid column or
  // fewer than two rows. Nothing moves in virtual mode.
  virtual BOOL SortItems(int nCol, BOOL bAscending);

  // Fits widths and heights to the cell extents; style 0 means the grid's
  // auto-size style. Hidden columns and rows are refused (FALSE).
  BOOL AutoSizeColumn(int nCol, UINT nAutoSizeStyle = 0, BOOL bResetScroll = TRUE);
  BOOL AutoSizeRow(int nRow, BOOL bResetScroll = TRUE);
  void AutoSizeColumns(UINT nAutoSizeStyle = 0);
  void AutoSize(UINT nAutoSizeStyle = 0);

  // Print layout in character units; values below 0 are left as they are.
  void SetPrintMargins(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin, int nTopMargin,
                       int nBottomMargin, int nGap);
  // A print job: OnBeginPrinting once (sets the page count in the print
  // info), OnPrint for each page, OnEndPrinting once.
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

  CGridTitleTip& GetTitleTip() { return m_TitleTip; }
  CGridDropHandler& GetDropTarget() { return m_DropTarget; }

 protected:
  virtual void PrintFixedRowBand(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintFixedColumnBand(CDC* pDC, CPrintInfo* pInfo);
  // Initialises OLE on the thread unless it is already (a failure is
  // shown once and the grid goes on without drag and drop).
  void InitOle();
  // Registers the drop target and gives the title tip its parent.
  void AttachCompanions();
  // Destroys the title tip, hands the clipboard's data on when this
  // process's source holds it, and ends OLE when this grid began it.
  void ReleaseCompanions();
  BOOL SortTextItems(int nCol, BOOL bAscending, int low, int high);
  void SwapRows(int row1, int row2);
  // The grid lines of one printed cell.
  void PrintCellLines(CDC* pDC, const CRect& rect, int nRow, int nCol, BOOL bFirstRow, BOOL bFirstCol);
  // The first row (column) of page block `block`, counted by the given
  // sizes against `room`.
  static int FirstOfBlock(const std::vector<UINT>& sizes, int first, int block, int room);

  CGridTitleTip m_TitleTip;
  CGridDropHandler m_DropTarget;
  BOOL m_bMustUninitOLE = FALSE;
  // The running print job's page values.
  CSize m_CharSize;
  int m_nPageHeight = 0;      // height left for data rows
  int m_nPageWidth = 0;       // width left for data columns
  CSize m_LogicalPageSize, m_PaperSize;
  int m_nPageMultiplier = 1;  // pages across
  int m_nPrintRow = 0, m_nPrintColumn = 0;  // the page's first data row and column
  // === end of clipboard, drag and drop, sorting, sizing, printing ===

 protected:
  // What the parent hears when the focus leaves a valid cell
  // (LVN_ITEMCHANGING) and reaches one (LVN_ITEMCHANGED).
  virtual void NotifyFocusLeaving(const GridCellId& cell);
  virtual void NotifyFocusEntered(const GridCellId& cell);
  // A press on the focus cell: whether it prepares an edit (opened when
  // the button comes up).
  virtual BOOL PressPreparesEdit(const GridCellId& cell, const CPoint& point, UINT nFlags);
  // The Delete key on the focus cell.
  virtual void OnDeleteKey();
  // Selection that follows a keyboard move of the focus to `cell`.
  virtual void SelectByKeyboard(const GridCellId& cell, BOOL bTakeAsStart);
  // Whether an edit of the cell may open, asked once the cell is in view;
  // every edit may by default.
  virtual BOOL ConfirmEditStart(int /*nRow*/, int /*nCol*/) { return TRUE; }
  // What the parent hears once an editor's report was stored: by default
  // LVN_ENDLABELEDIT for the cell.
  virtual void NotifyEditEnded(int nRow, int nCol);
  // A press that begins a selection, before the selection changes (not a
  // press that prepares an edit or a drag or sizes a border); nothing by
  // default.
  virtual void NotifySelectionStarting(const GridCellId& /*cell*/) {}
  // The release after a selection by click or drag, and after a press on
  // the selection that dragged nothing: by default the pressed cell's
  // click (ClickCell); the latter then clears the selection and the focus.
  virtual void EndSelectionPress(const GridCellId& down, const CPoint& point);
  virtual void EndUndraggedPress(const GridCellId& down, const CPoint& point);
  // The pressed cell's OnClick and NM_CLICK for it (a valid cell only).
  void ClickCell(const GridCellId& down, const CPoint& point);
  // Whether a double click (not on a border) opens the cell's editor: by
  // default a data cell after a press on a cell, or a row heading in list
  // mode.
  virtual BOOL DoubleClickEdits(const GridCellId& cell, const CPoint& point);
  // One piece of pasted text for a cell of the pasted block (hidden rows
  // and columns are skipped before): by default an editable cell takes it
  // between LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT, marked modified and
  // no longer selected; a read-only cell keeps its text.
  virtual void PasteCellText(int nRow, int nCol, LPCSTR szText);
  // PasteClipboardText without the redraw; pPasted (may be NULL) gets the
  // cells from `cell` to the last row and column that took a piece.
  BOOL PasteFields(GridCellId cell, COleDataObject* pDataObject, GridCellRange* pPasted);
  // The one cell object that answers GetCell in virtual mode.
  virtual CGridCell& VirtualModeCell() const;
  // Quicksort of rows low..high by their cells in nCol: compare(cell,
  // pivot) below 0 sorts the cell first. The pivot is a copy of the middle
  // row's cell; two rows trade places only when their cells differ.
  using CellOrder = std::function<int(CGridCellBase*, CGridCellBase*)>;
  BOOL SortRowsBy(int nCol, BOOL bAscending, int low, int high, const CellOrder& compare);
  // Virtual mode with m_bBracketCacheHints: the cache hints around a read
  // of a block of cells (the range, then (-1, -1, -1, -1)).
  void HintBlockRead(const GridCellRange& range) const;
  void HintBlockReadDone() const;
  // Whether a distance from a border lies within the capture range.
  BOOL WithinCaptureRange(int distance) const;

  // Policies a derived grid family sets; the defaults are this grid's.
  // A press on the focus cell that prepares no edit goes on as a press on
  // any other cell (else it does nothing).
  BOOL m_bFocusPressSelects = FALSE;
  // A distance from a border equal to the capture range is off the border.
  BOOL m_bStrictCaptureRange = FALSE;
  // SetModified for row or column 0 marks that cell (else only rows and
  // columns from 1 mark a cell and 0 stands for the grid).
  BOOL m_bMarkHeadingCells = FALSE;
  // Virtual mode: each repaint's cache hint is closed by (-1, -1, -1, -1),
  // and copying and auto-sizing are bracketed the same way.
  BOOL m_bBracketCacheHints = FALSE;
  // More SIF_ bits for the vertical bar when the scroll bars are reset.
  UINT m_nVScrollInfoMask = 0;
  // Every printed page begins its heading rows with the fixed heading
  // cells (else only the page of the first columns shows them).
  BOOL m_bHeadingCornerOnEveryPage = FALSE;

  DECLARE_MESSAGE_MAP()

  void PreSubclassWindow() override;
  // Gives the window its client edge (once, not re-entrantly).
  void PrepareSubclass();

  afx_msg void OnPaint();
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg UINT OnGetDlgCode();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCellEditEnded(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

  // Mouse pieces: sizing a border with the inverted line, the cell for a
  // border press or double click, the title tip while hovering.
  BOOL IsOnDivider(const CPoint& point, BOOL bColumn);
  void BeginBorderSizing(const CPoint& point);
  void EndBorderSizing(const CPoint& point);
  void InvertResizeLine(const CPoint& point);
  int SizedIndexAt(const CPoint& point, BOOL bColumn, BOOL bSkipHidden);
  void AutoSizeBorderAt(const CPoint& point);
  void HoverOver(const CPoint& point);
  void StopAutoScroll();
  // The cell a navigation key moves the focus to, whether a Tab wrapped
  // into another row, and whether the key was one the grid takes.
  virtual GridCellId CellForKey(UINT nChar, BOOL bShift, BOOL bCtrl, BOOL& bWrapped, BOOL& bHandled);
  // Scrolls one step towards a newly focused cell that is out of view.
  void ScrollTowards(UINT nChar, BOOL bShift, BOOL bWrapped);
  // The nearest row (column) from `from` in steps of `step` with a size
  // above 0, staying within [first, last]; `from` itself when none.
  int NearestShown(int from, int step, int first, int last, BOOL bColumn) const;
  // A row's height or a column's width.
  int LineSize(int nLine, BOOL bColumn) const;
  // The line from `first` on whose far edge reaches `limit`, counting from
  // `edge`; past the last line when none does. `pEdge` gets where the lines
  // end, at most `limit`.
  int LastLineWithin(int first, int edge, int limit, BOOL bColumn, int* pEdge) const;
  // Where line `nLine` starts when the lines from `first` follow `start`.
  int LineStart(int first, int nLine, int start, BOOL bColumn) const;

  // Paints the areas around and behind the cells.
  void EraseBkgnd(CDC* pDC);
  // Draws the cells of rows x columns in the clip box (one paint pass).
  void DrawCellBlock(CDC* pDC, const CRect& clip, int firstRow, int lastRow, int firstCol, int lastCol, int top,
                     int left);
  // One scroll step along a bar (WM_HSCROLL / WM_VSCROLL).
  void ScrollAlong(int nBar, UINT nSBCode);

  // A new row (or column) of cells; FALSE after an out-of-memory, with
  // nothing added.
  BOOL AddRowCells(int nRow);
  BOOL AddColumnCells(int nCol);
  void DestroyRowCells(int nRow);
  void SetRowFixedState(int nRow, BOOL bFixed);
  void SetColumnFixedState(int nCol, BOOL bFixed);
  // The state and the default colours a cell gets when its line's fixed
  // state changes.
  void SetFixedCellState(int nRow, int nCol, UINT state);
  CGridCellBase* StoredCell(int nRow, int nCol) const;
  CGridCellBase* VirtualCell(int nRow, int nCol) const;
  static DWORD SelectionKey(int nRow, int nCol) {
    return (static_cast<DWORD>(nCol) << 16) | (static_cast<DWORD>(nRow) & 0xFFFFu);
  }
  BOOL WindowReady() const { return m_bAllowDraw && ::IsWindow(m_hWnd); }

  // Colours.
  COLORREF m_crWindowText, m_crWindowColour, m_cr3DFace, m_crShadow;
  COLORREF m_crGridBkColour, m_crGridLineColour;
  COLORREF m_crTTipBackClr = CLR_DEFAULT, m_crTTipTextClr = CLR_DEFAULT;

  // Virtual mode.
  BOOL m_bVirtualMode = FALSE;
  LPARAM m_lParam = 0;
  GridTextCallback m_pfnCallback = nullptr;

  // Behaviour.
  int m_nGridLines = GRID_LINES_BOTH;
  BOOL m_bEditable = TRUE;
  BOOL m_bModified = FALSE;
  BOOL m_bAllowDragAndDrop = FALSE;
  BOOL m_bListMode = FALSE;
  BOOL m_bSingleRowSelection = FALSE;
  BOOL m_bSingleColSelection = FALSE;
  BOOL m_bAllowDraw = TRUE;
  BOOL m_bEnableSelection = TRUE;
  BOOL m_bFixedColumnSelection = TRUE;
  BOOL m_bFixedRowSelection = TRUE;
  BOOL m_bSortOnClick = FALSE;
  BOOL m_bHandleTabKey = TRUE;
  BOOL m_bDoubleBuffer = TRUE;
  BOOL m_bTitleTips = TRUE;
  int m_nBarState = 0;  // 1 horizontal bar shown, 2 vertical bar shown
  BOOL m_bWysiwygPrinting = FALSE;
  BOOL m_bHiddenColUnhide = TRUE;
  BOOL m_bHiddenRowUnhide = TRUE;
  BOOL m_bAllowColHide = TRUE;
  BOOL m_bAllowRowHide = TRUE;
  BOOL m_bTrackFocusCell = TRUE;
  BOOL m_bFrameFocus = TRUE;
  int m_nAutoSizeColumnStyle = GRID_AUTOSIZE_BOTH;

  // Structure.
  int m_nRows = 0, m_nFixedRows = 0, m_nCols = 0, m_nFixedCols = 0;
  std::vector<UINT> m_arRowHeights;
  std::vector<UINT> m_arColWidths;
  int m_nVScrollMax = 0, m_nHScrollMax = 0;
  CRuntimeClass* m_pRtcDefault;
  CGridDefaultCell m_cellDefault, m_cellFixedColDef, m_cellFixedRowDef, m_cellFixedRowColDef;
  CFont m_PrinterFont;
  CImageList* m_pImageList = nullptr;
  std::vector<std::vector<CGridCellBase*>> m_RowData;

  // Mouse.
  int m_MouseMode = 0;
  BOOL m_bLMouseButtonDown = FALSE, m_bRMouseButtonDown = FALSE;
  CPoint m_LeftClickDownPoint, m_LastMousePoint;
  // The row or column whose border is being dragged.
  int m_nSizingIndex = -1;
  GridCellId m_LeftClickDownCell, m_SelectionStartCell;
  GridCellId m_idCurrentCell, m_idTopLeftCell;
  UINT_PTR m_nTimerID = 0;
  int m_nTimerInterval = 25;
  int m_nResizeCaptureRange = 3;
  BOOL m_bAllowRowResize = TRUE, m_bAllowColumnResize = TRUE;
  UINT m_nRowsPerWheelNotch;

  // Selection.
  std::unordered_map<DWORD, GridCellId> m_SelectedCellMap, m_PrevSelectedCellMap;
  GridCellId m_LastDragOverCell;

  // Sorting and printing.
  BOOL m_bAscending = TRUE;
  int m_nSortColumn = -1;
  BOOL m_bShadedPrintOut = TRUE;
  GridTextWidths m_textWidths;
  int m_nHeaderHeight = 2, m_nFooterHeight = 2, m_nLeftMargin = 4, m_nRightMargin = 4, m_nTopMargin = 1,
      m_nBottomMargin = 1, m_nGap = 1;
};
