// The records and numbers that the grid control, its cells, its in-place
// editors and the grid's parent exchange.
//
// A cell address is (row, column); (-1, -1) names no cell. Notifications
// reach the parent as WM_NOTIFY with the list-view codes below; every
// record starts with the NMHDR that WM_NOTIFY carries. Records live on the
// sender's stack (or, for virtual-mode display requests, in one shared
// record) and are valid only for the duration of the SendMessage.
#pragma once

#include "platform/display/input.h"
#include "platform/mfc/mfc.h"
#include "platform/ui/listview/listview.h"
#include "platform/ui/window/scroll_bar.h"

// Cell state word: the grid, its cells and GridItem share these bits.
#define GCS_FOCUSED 0x0001u
#define GCS_SELECTED 0x0002u
#define GCS_DROPHILITED 0x0004u
#define GCS_READONLY 0x0008u
#define GCS_FIXED 0x0010u
#define GCS_FIXEDROW 0x0020u
#define GCS_FIXEDCOL 0x0040u
#define GCS_MODIFIED 0x0080u

// GridItem::mask: which fields carry a value.
#define GCI_TEXT 0x0001u
#define GCI_PARAM 0x0004u
#define GCI_ALL 0xFFFFFFFFu

// Grid-line styles.
#define GRID_LINES_NONE 0
#define GRID_LINES_HORZ 1
#define GRID_LINES_VERT 2
#define GRID_LINES_BOTH 3

// Auto-size style bits.
#define GRID_AUTOSIZE_HEADER 0x0001
#define GRID_AUTOSIZE_DATA 0x0002
#define GRID_AUTOSIZE_BOTH 0x0003

// The in-place editors' control id; their end-of-edit report comes from it.
#define IDC_GRID_INPLACE 8

// The auto-scroll timer that runs while the mouse selects.
#define GRID_TIMER_AUTOSCROLL 513

// The framework's standard edit commands, which the grid handles.
#ifndef ID_EDIT_COPY
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
#endif
// The wheel setting that scrolls by pages.
#ifndef WHEEL_PAGESCROLL
#define WHEEL_PAGESCROLL 0xFFFFFFFFu
#endif

#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000u
#endif
#ifndef WM_SYSCOLORCHANGE
#define WM_SYSCOLORCHANGE 0x0015
#endif

class GridCellId {
 public:
  explicit GridCellId(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}
  // Both fields at least 0; the grid checks them against its counts.
  BOOL IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const GridCellId& other) const { return row == other.row && col == other.col; }
  bool operator!=(const GridCellId& other) const { return !(*this == other); }

  int row;
  int col;
};

// An inclusive rectangle of cells.
class GridCellRange {
 public:
  GridCellRange(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1)
      : m_nMinRow(nMinRow), m_nMinCol(nMinCol), m_nMaxRow(nMaxRow), m_nMaxCol(nMaxCol) {}

  void Set(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
    *this = GridCellRange(nMinRow, nMinCol, nMaxRow, nMaxCol);
  }
  // All four at least 0 and minimum not above maximum both ways; the grid
  // adds the test against its counts.
  BOOL IsValid() const {
    return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
           m_nMinCol <= m_nMaxCol;
  }
  BOOL InRange(int row, int col) const {
    return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
  }
  BOOL InRange(const GridCellId& id) const { return InRange(id.row, id.col); }
  GridCellId GetTopLeft() const { return GridCellId(m_nMinRow, m_nMinCol); }
  int GetRowSpan() const { return m_nMaxRow - m_nMinRow + 1; }
  int GetColSpan() const { return m_nMaxCol - m_nMinCol + 1; }
  bool operator==(const GridCellRange& o) const {
    return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow && m_nMaxCol == o.m_nMaxCol;
  }

  int m_nMinRow;
  int m_nMinCol;
  int m_nMaxRow;
  int m_nMaxCol;
};

// The contents of one cell as exchanged with the parent.
struct GridItem {
  int row = 0;
  int col = 0;
  UINT mask = 0;
  UINT nState = 0;
  UINT nFormat = 0;
  int iImage = -1;
  COLORREF crBkClr = CLR_DEFAULT;
  COLORREF crFgClr = CLR_DEFAULT;
  LPARAM lParam = 0;
  LOGFONT lfFont{};
  UINT nMargin = 0;
  CString strText;
};

// A display request in virtual mode (LVN_GETDISPINFO), and the in-place
// editor's end-of-edit report (LVN_ENDLABELEDIT, item.lParam = the key
// that ended the edit).
struct GridEditNotify {
  NMHDR hdr;
  GridItem item;
};

// Every other notification: the cell it is about.
struct GridCellNotify {
  NMHDR hdr;
  int iRow;
  int iColumn;
};

// LVN_ODCACHEHINT in virtual mode: the cells about to be read.
struct GridRangeHint {
  NMHDR hdr;
  GridCellRange range;
};

// Virtual-mode supplier that answers display requests instead of the
// parent; fills pNotify->item and answers TRUE when it did.
using GridTextCallback = BOOL (*)(GridEditNotify* pNotify, LPARAM lParam);
