// CScheduleCtrl: a matrix of coloured cells under a heading row (one
// caption per column) and beside a heading column (one caption per row),
// such as one row per day and one column per hour. Each data cell holds a
// COLORREF, which is also the colour it is painted in.
//
// Painting with the mouse: a press on the corner, a column heading, a row
// heading or a data cell and a drag select a rectangle of cells (the whole
// matrix, whole columns, whole rows, or the cells between the two ends);
// on release the selected cells take the paint colour and the parent is
// told by WM_NOTIFY (wParam the control id, record NMSCHEDULE with code
// kSkinNotifyCode) which data cells changed, counted from 0 without the
// headings, first <= last. A drag that ends in a region that does not go
// with where it began changes nothing and tells nothing.
//
// Layout: cell sizes are worked out in floating point from the client
// size, so the columns and rows tile the data area exactly even when it is
// not a multiple of the cell count. Everything is drawn into an off-screen
// bitmap after each change and copied to the window in one blit; the
// window never erases its background. Until Create has laid out the
// matrix, the control neither paints nor takes input.
//
// Errors: Create refuses (FALSE, nothing made) without both heading image
// rectangles or with fewer than 1 row or column. Values of cells outside
// the matrix read as -1, and writes to them are ignored.
//
// Threads: the window's thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc.h"
#include "setup/controls/skin_font.h"
#include "setup/controls/skin_notify_code.h"

struct NMSCHEDULE {
  NMHDR hdr;  // code kSkinNotifyCode
  int nFirstColumn;
  int nFirstRow;
  int nLastColumn;
  int nLastRow;
};

class CScheduleCtrl : public CWnd {
 public:
  CScheduleCtrl();
  ~CScheduleCtrl() override;

  // Makes the window (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP) at
  // rect and lays out rows x columns data cells of crInitial. The heading
  // images are copied out of hSkin (the skin bitmap is not kept) and
  // stretched over the heading row and column.
  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, int nHeadingWidth, int nHeadingHeight, HBITMAP hSkin,
              const RECT* pColumnHeadingImage, const RECT* pRowHeadingImage, COLORREF crInitial, int nRows,
              int nColumns);
  using CWnd::Create;

  // Captions separated by "|": the first string's fill the columns from
  // the left, the second's the rows from the top; columns and rows beyond
  // the given parts keep their captions. Null stands for "".
  BOOL SetCaptions(LPCSTR lpszColumnCaptions, LPCSTR lpszRowCaptions);
  void SetPaintColor(COLORREF color) { m_crPaint = color; }
  // Data cells from 0; -1 outside the matrix.
  COLORREF GetCellValue(int nRow, int nColumn) const;
  // Without redrawing (call Redraw after a series); ignored outside.
  void SetCellValue(int nRow, int nColumn, COLORREF value);
  void Redraw();
  // The caller keeps the font alive.
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  BOOL SetFontIndirect(const LOGFONT* pLogFont, BOOL bRedraw = TRUE);

  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nColumns; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  enum State { kConstructed = 1, kLaidOut = 2 };
  enum HitKind { kNone = 0, kCorner = 1, kColumnHeading = 2, kRowHeading = 3, kDataCell = 4 };
  struct Cell {
    int row = 0;
    int column = 0;
    COLORREF value = 0;
    RECT rect{};
  };
  struct Hit {
    int kind = kNone;  // the region the point lies in
    int row = 0;       // heading-inclusive indices
    int column = 0;
  };

  Cell& At(int row, int column) { return m_Cells[static_cast<size_t>(row) * (m_nColumns + 1) + column]; }
  const Cell& At(int row, int column) const {
    return m_Cells[static_cast<size_t>(row) * (m_nColumns + 1) + column];
  }
  void Layout(int nHeadingWidth, int nHeadingHeight, COLORREF crInitial);
  void Draw();
  void DrawHeadings(CDC& dc);
  void DrawLines(CDC& dc);
  Hit HitTest(CPoint point) const;
  // Rectangles of the data cells between two heading-inclusive indices.
  CRect CellsRect(int row1, int column1, int row2, int column2) const;
  CRect ColumnsRect(int column1, int column2) const { return CellsRect(1, column1, m_nRows, column2); }
  CRect RowsRect(int row1, int row2) const { return CellsRect(row1, 1, row2, m_nColumns); }
  CRect DragRectFor(const Hit& hit) const;
  void Paint(int row1, int column1, int row2, int column2);
  void ClearDrag();

  COLORREF m_crPaint;
  CRect m_rcDrag;
  BOOL m_bDragging = FALSE;
  int m_nHitKind = kNone;
  int m_nStartColumn = 0, m_nStartRow = 0;
  int m_nEndColumn = 0, m_nEndRow = 0;
  CRect m_rcCorner, m_rcColumnHeadings, m_rcRowHeadings, m_rcData;
  CSize m_szRowHeadingImage, m_szColumnHeadingImage;
  corvane::controls::SkinFont m_Font;
  CBitmap m_ColumnHeadingImage, m_RowHeadingImage;
  int m_nRows = 0;
  int m_nColumns = 0;
  CRect m_rcClient;
  CBitmap m_Offscreen;
  int m_nState = kConstructed;
  std::vector<std::string> m_ColumnCaptions;
  std::vector<std::string> m_RowCaptions;
  std::vector<Cell> m_Cells;
};
