// CGridCellBase: what every cell of a CGridCtrl is.
//
// A cell carries a state word (GCS_* bits, which the grid keeps in step
// with its selection, focus and fixed areas) and answers a virtual
// interface for its text, image, data, format, colours, font and margin.
// This base stores only the state; its setters ignore their value and its
// getters answer "nothing" (CGridCell stores the values). Drawing,
// printing and measuring work through that interface only, so any cell
// class draws correctly once it answers its getters.
//
// Values a cell leaves unset fall back to the grid's default cell of the
// cell's kind (GetDefaultCell, chosen by the fixed-row and fixed-column
// bits). Cells belong to their grid, which creates them through their
// run-time class (every cell class is DECLARE_DYNCREATE) and deletes them.
//
// Drawing is split into protected steps (background and focus frame,
// heading edges, content) so that a derived grid family can change one
// step without repeating the others. GUI thread only.
#pragma once

#include "setup/controls/grid/grid_types.h"

class CGridCtrl;
class CGridDefaultCell;

class CGridCellBase : public CObject {
  DECLARE_DYNAMIC(CGridCellBase)
 public:
  CGridCellBase() = default;
  ~CGridCellBase() override = default;

  // --- setters (the base ignores all but the state) ---
  virtual void SetText(LPCSTR /*szText*/) {}
  virtual void SetImage(int /*nImage*/) {}
  virtual void SetData(LPARAM /*lParam*/) {}
  virtual void SetState(DWORD nState) { m_nState = nState; }
  virtual void SetFormat(DWORD /*nFormat*/) {}
  virtual void SetTextColor(COLORREF /*clr*/) {}
  virtual void SetBackColor(COLORREF /*clr*/) {}
  // Copies the LOGFONT; NULL drops the cell's own font.
  virtual void SetFont(const LOGFONT* /*plf*/) {}
  virtual void SetMargin(UINT /*nMargin*/) {}
  virtual void SetGrid(CGridCtrl* /*pGrid*/) {}
  virtual void SetCoords(int /*nRow*/, int /*nCol*/) {}

  // --- getters ---
  // NULL when the cell has no text at all; CGridCell answers "" instead.
  virtual LPCSTR GetText() const { return nullptr; }
  virtual LPCSTR GetTipText() const { return GetText(); }
  virtual int GetImage() const { return -1; }
  virtual LPARAM GetData() const { return 0; }
  virtual DWORD GetState() const { return m_nState; }
  virtual DWORD GetFormat() const { return 0; }
  virtual COLORREF GetTextColor() const { return 0; }
  virtual COLORREF GetBackColor() const { return 0; }
  virtual const LOGFONT* GetFont() const { return nullptr; }
  // The font to select for drawing; owned by the cell or its default cell.
  virtual CFont* GetFontObject() const { return nullptr; }
  virtual CGridCtrl* GetGrid() const { return nullptr; }
  // The open in-place editor, NULL when none.
  virtual CWnd* GetEditWnd() const { return nullptr; }
  virtual UINT GetMargin() const { return 0; }
  // The grid's default cell that matches this cell's fixed bits; NULL
  // without a grid.
  virtual CGridDefaultCell* GetDefaultCell() const;
  // TRUE when the cell draws with its default cell's font.
  virtual BOOL HasDefaultFont() const { return TRUE; }
  virtual BOOL IsEditing() const { return FALSE; }

  virtual BOOL IsFocused() const { return (GetState() & GCS_FOCUSED) != 0; }
  virtual BOOL IsFixed() const { return (GetState() & GCS_FIXED) != 0; }
  virtual BOOL IsFixedCol() const { return (GetState() & GCS_FIXEDCOL) != 0; }
  virtual BOOL IsFixedRow() const { return (GetState() & GCS_FIXEDROW) != 0; }
  virtual BOOL IsSelected() const { return (GetState() & GCS_SELECTED) != 0; }
  virtual BOOL IsReadOnly() const { return (GetState() & GCS_READONLY) != 0; }
  virtual BOOL IsModified() const { return (GetState() & GCS_MODIFIED) != 0; }
  virtual BOOL IsDropHighlighted() const { return (GetState() & GCS_DROPHILITED) != 0; }

  // Copies through the other cell's getters (grid, text, image, data,
  // state, format, colours, font, margin), so unset values of the source
  // arrive resolved.
  virtual CGridCellBase& operator=(const CGridCellBase& cell);
  virtual void Reset() { m_nState = 0; }

  // --- drawing and measuring ---
  // rect is the cell's inclusive rectangle (its last column and row are
  // where the grid draws its lines). FALSE, and nothing drawn, without a
  // grid, a DC, a default cell or a positive rectangle.
  virtual BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE);
  // Narrows a cell rectangle to where its text stands; TRUE.
  virtual BOOL GetTextRect(LPRECT pRect);
  virtual BOOL GetTipTextRect(LPRECT pRect) { return GetTextRect(pRect); }
  // Size of the text with the cell's font, format and margins; pDC NULL
  // measures on the grid's window.
  virtual CSize GetTextExtent(LPCSTR szText, CDC* pDC = nullptr);
  // Text extent plus room for the image.
  virtual CSize GetCellExtent(CDC* pDC);
  virtual BOOL Print(CDC* pDC, int nRow, int nCol, CRect rect);

  // --- editing ---
  // Opens an in-place editor over rect; FALSE when the cell cannot be
  // edited. nChar is the key or button that started the edit.
  virtual BOOL Edit(int /*nRow*/, int /*nCol*/, CRect /*rect*/, CPoint /*point*/, UINT /*nID*/, UINT /*nChar*/) {
    return FALSE;
  }
  // Whether the cell takes a new text; every text by default.
  virtual BOOL ValidateEdit(LPCSTR /*szText*/) { return TRUE; }
  virtual void EndEdit() {}
  // The editor has gone; called by the grid after its end-of-edit report.
  virtual void OnEndEdit() {}

  // --- mouse (points relative to the cell's top-left corner) ---
  virtual void OnMouseEnter() {}
  virtual void OnMouseOver() {}
  virtual void OnMouseLeave() {}
  virtual void OnClick(CPoint /*point*/) {}
  virtual void OnClickDown(CPoint /*point*/) {}
  virtual void OnRightClick(CPoint /*point*/) {}
  virtual void OnDoubleClick(CPoint /*point*/) {}
  virtual BOOL OnSetCursor();

 protected:
  // Background, selection highlight and focus frame; leaves rect where the
  // content goes and the DC's text colour set. FALSE stops the drawing.
  virtual BOOL DrawBackground(CDC* pDC, CRect& rect, BOOL bEraseBkgnd);
  // Where the content of a framed (focus or drop target) cell starts:
  // one pixel inside the frame.
  virtual void InsetFocusContent(CRect& rect) { rect.DeflateRect(1, 1); }
  // DrawText flags of printed text: not clipped to the cell.
  virtual UINT PrintTextFormat() const { return GetFormat() | DT_NOCLIP | DT_NOPREFIX; }
  // The raised or sunken edge of a heading cell.
  virtual void DrawFixedEdges(CDC* pDC, int nRow, int nCol, CRect& rect);
  // Image, sort mark and text inside rect, with the cell's font.
  virtual void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect);
  // The sort triangle of a heading; narrows rect for the text.
  virtual void DrawSortMark(CDC* pDC, CRect& rect, UINT nMargin);

  // The text's size on one line, or word-broken into its lines (laid out
  // in the widest line's width plus nWrapSlack), in the font selected into
  // pDC, without margins.
  CSize MeasureText(CDC* pDC, LPCSTR szText, int nWrapSlack = 0);
  // MeasureText in the cell's font on pDC, or on the grid's window when
  // pDC is NULL, plus the font's overhang when asked; FALSE when no DC can
  // be had.
  BOOL MeasureInCellFont(LPCSTR szText, CDC* pDC, BOOL bOverhang, int nWrapSlack, CSize& size);
  // The default cell's width and height, (0, 0) without a grid.
  CSize DefaultExtent() const;
  // The cell's text in rect with its format (no prefix characters).
  void DrawCellText(CDC* pDC, CRect rect);
  // The image's rectangle in the grid's image list; FALSE when there is no
  // list or no such image.
  BOOL GetImageRect(int nImage, CRect& rect) const;
  BOOL IsVerticalFont() const;
  // A heading's light top-left and dark bottom-right line on rect.
  static void DrawRaisedEdge(CDC* pDC, const CRect& rect);

  DWORD m_nState = 0;
};
