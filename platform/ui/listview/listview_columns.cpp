// The list view's columns (kept in its header), geometry and scrolling.
#include <algorithm>
#include <cstring>

#include "platform/ui/listview/item_images.h"
#include "platform/ui/listview/listview_state.h"

namespace dvr::lv {
namespace {

// Translates the caller's LVCF_ fields to the header's HDI_ ones, setting a mask bit only for what
// was given. The sub-item has no counterpart in the header and is kept in s.columns.
HDITEM HeaderItemFrom(const LVCOLUMN& col) {
  HDITEM item{};
  if (col.mask & LVCF_WIDTH) item.mask |= HDI_WIDTH, item.cxy = col.cx;
  if (col.mask & LVCF_TEXT) item.mask |= HDI_TEXT, item.pszText = col.pszText;
  if (col.mask & LVCF_FMT) item.mask |= HDI_FORMAT, item.fmt = (col.fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
  if (col.mask & LVCF_ORDER) item.mask |= HDI_ORDER, item.iOrder = col.iOrder;
  if (col.mask & LVCF_IMAGE) item.mask |= HDI_IMAGE, item.iImage = col.iImage;
  return item;
}

int CountColumns(const State& s) { return static_cast<int>(s.columns.size()); }

// A column given an image shows it in its title: the header's format keeps
// HDF_IMAGE whatever format the caller sets later.
void ShowColumnImage(State& s, int index, HDITEM* item, bool withImage) {
  if (!withImage) return;
  if (!(item->mask & HDI_FORMAT)) {
    HDITEM now{};
    now.mask = HDI_FORMAT;
    // HDM_SETITEM replaces the whole format, so the current one is fetched first; sending
    // HDF_IMAGE alone would lose the title's alignment.
    SendMessage(s.header, HDM_GETITEM, index, reinterpret_cast<LPARAM>(&now));
    item->mask |= HDI_FORMAT;
    item->fmt = now.fmt;
  }
  item->fmt |= HDF_IMAGE;
}

// An index past the end appends; a negative one is refused.
LRESULT InsertColumn(State& s, int at, const LVCOLUMN* col) {
  if (!col || at < 0) return -1;
  at = std::min(at, CountColumns(s));
  HDITEM item = HeaderItemFrom(*col);
  if (!(item.mask & HDI_FORMAT)) item.mask |= HDI_FORMAT, item.fmt = HDF_LEFT | HDF_STRING;
  if (col->mask & LVCF_IMAGE) item.fmt |= HDF_IMAGE;
  // The header goes first, and s.columns grows only if it accepted. The two lists must stay
  // parallel, as the same index is used for both.
  if (SendMessage(s.header, HDM_INSERTITEM, at, reinterpret_cast<LPARAM>(&item)) < 0) return -1;
  Column column;
  // Without LVCF_SUBITEM the column shows the text numbered like its place at insertion. The other
  // columns keep their sub-items, since the rows' texts do not move.
  column.subItem = (col->mask & LVCF_SUBITEM) ? col->iSubItem : at;
  column.image = (col->mask & LVCF_IMAGE) ? col->iImage : 0;
  column.withImage = (col->mask & LVCF_IMAGE) != 0;
  s.columns.insert(s.columns.begin() + at, column);
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
  return at;
}

// Width, format, order and title are read back from the header; the sub-item and image come from
// s.columns.
BOOL GetColumn(State& s, int index, LVCOLUMN* col) {
  if (!col || index < 0 || index >= CountColumns(s)) return FALSE;
  HDITEM item{};
  // Text is requested only when the caller asked for it, because otherwise its pszText need not be
  // a valid buffer.
  item.mask = HDI_WIDTH | HDI_FORMAT | HDI_ORDER | ((col->mask & LVCF_TEXT) ? HDI_TEXT : 0);
  item.pszText = col->pszText;
  item.cchTextMax = col->cchTextMax;
  SendMessage(s.header, HDM_GETITEM, index, reinterpret_cast<LPARAM>(&item));
  if (col->mask & LVCF_WIDTH) col->cx = item.cxy;
  if (col->mask & LVCF_FMT) col->fmt = item.fmt & HDF_JUSTIFYMASK;
  if (col->mask & LVCF_ORDER) col->iOrder = item.iOrder;
  if (col->mask & LVCF_SUBITEM) col->iSubItem = s.columns[index].subItem;
  if (col->mask & LVCF_IMAGE) col->iImage = s.columns[index].image;
  return TRUE;
}

BOOL SetColumn(State& s, int index, const LVCOLUMN* col) {
  if (!col || index < 0 || index >= CountColumns(s)) return FALSE;
  HDITEM item = HeaderItemFrom(*col);
  if (item.mask & (HDI_IMAGE | HDI_FORMAT)) ShowColumnImage(s, index, &item, (col->mask & LVCF_IMAGE) || s.columns[index].withImage);
  // A change of sub-item alone leaves the mask empty and skips the header. If the header's change
  // is refused, this returns before s.columns is touched, so both still agree.
  if (item.mask && !SendMessage(s.header, HDM_SETITEM, index, reinterpret_cast<LPARAM>(&item))) return FALSE;
  if (col->mask & LVCF_IMAGE) s.columns[index].withImage = true;
  if (col->mask & LVCF_SUBITEM) s.columns[index].subItem = col->iSubItem;
  if (col->mask & LVCF_IMAGE) s.columns[index].image = col->iImage;
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
  return TRUE;
}

// Takes the widest text of the column's sub-item, passing over rows with too few texts, and adds
// 12 pixels. With texts up to 80 wide and a title of 95, the result is 92, or 107 when the title
// counts.
int AutoWidth(State& s, int column, bool useHeader) {
  ctl::MeasureDc measure(ctl::FontOf(s));
  int sub = s.columns[column].subItem, width = 0;
  for (const Row& row : s.rows) {
    if (sub < static_cast<int>(row.texts.size())) width = std::max(width, measure.Width(row.texts[sub]));
  }
  if (useHeader) {
    char title[256] = {};
    HDITEM item{};
    item.mask = HDI_TEXT;
    item.pszText = title;
    item.cchTextMax = sizeof title;
    SendMessage(s.header, HDM_GETITEM, column, reinterpret_cast<LPARAM>(&item));
    width = std::max(width, measure.Width(title));
  }
  return width + 12;
}

BOOL SetColumnWidth(State& s, int column, int width) {
  if (column < 0 || column >= CountColumns(s)) return FALSE;
  // The two autosize values are negative, so they must be resolved before the clamp below turns
  // them into 0.
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    width = AutoWidth(s, column, width == LVSCW_AUTOSIZE_USEHEADER);
  }
  HDITEM item{};
  item.mask = HDI_WIDTH;
  item.cxy = std::max(0, width);
  SendMessage(s.header, HDM_SETITEM, column, reinterpret_cast<LPARAM>(&item));
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
  return TRUE;
}

BOOL DeleteColumn(State& s, int column) {
  if (column < 0 || column >= CountColumns(s)) return FALSE;
  SendMessage(s.header, HDM_DELETEITEM, column, 0);
  // The rows keep their texts; the remaining columns still find theirs by sub-item, not by
  // position.
  s.columns.erase(s.columns.begin() + column);
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
  return TRUE;
}

}  // namespace

LRESULT OnColumnMessage(State& s, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  int index = static_cast<int>(wParam);
  *handled = true;
  switch (message) {
    case LVM_INSERTCOLUMN: return InsertColumn(s, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMN: return GetColumn(s, index, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN: return SetColumn(s, index, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN: return DeleteColumn(s, index);
    case LVM_GETCOLUMNWIDTH: return index >= 0 && index < CountColumns(s) ? ColumnWidth(s, index) : 0;
    // The width is the signed low word, so LVSCW_AUTOSIZE packed as 65535 comes out as -1 again.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(s, index, static_cast<short>(LOWORD(lParam)));
    case LVM_GETHEADER: return ctl::ParamFromHwnd(s.header);
    case LVM_GETCOLUMNORDERARRAY: return SendMessage(s.header, HDM_GETORDERARRAY, wParam, lParam);
    case LVM_SETCOLUMNORDERARRAY: {
      LRESULT ok = SendMessage(s.header, HDM_SETORDERARRAY, wParam, lParam);
      ctl::Redraw(s.hwnd);
      return ok;
    }
    default: *handled = false; return 0;
  }
}

int HeaderHeight(const State& s) {
  if (!IsWindowVisible(s.header)) return 0;
  RECT r{};
  GetWindowRect(s.header, &r);
  return r.bottom - r.top;
}

// The result is cached in s.rowHeight, where 0 means not yet known. It is at least 1, which the
// divisions in CountPerPage, HitRow and UpdateScrollBars rely on.
int RowHeight(State& s) {
  if (s.rowHeight > 0) return s.rowHeight;
  if ((ctl::StyleOf(s.hwnd) & LVS_OWNERDRAWFIXED) && !s.measured) {
    // Set before the parent is asked, so a message it sends back that needs the row height does
    // not ask again.
    s.measured = true;
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTVIEW;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
    mis.itemHeight = static_cast<UINT>(ctl::FontHeight(ctl::FontOf(s)) + 4);
    if (HWND owner = ctl::NotifyTarget(s.hwnd)) SendMessage(owner, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    s.rowHeight = std::max(1, static_cast<int>(mis.itemHeight));
    return s.rowHeight;
  }
  int cx = 0, cy = 0;
  views::ImageSize(s.images[LVSIL_SMALL], &cx, &cy);
  // The font gets 4 extra pixels and an image 1: a 13-pixel font with 16-pixel images gives 17.
  // Without a usable list cy is 0 and the font decides.
  s.rowHeight = std::max(ctl::FontHeight(ctl::FontOf(s)) + 4, cy + 1);
  return s.rowHeight;
}

// Counts whole rows only: a client 100 high with a 20-pixel header and 18-pixel rows holds 4. A
// client shorter than its header gives 0.
int CountPerPage(State& s) {
  RECT client = ctl::ClientRect(s.hwnd);
  int height = client.bottom - HeaderHeight(s);
  return std::max(0, height / RowHeight(s));
}

int ColumnWidth(const State& s, int column) {
  RECT r{};
  SendMessage(s.header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&r));
  return r.right - r.left;
}

// The header answers in its own coordinates, and LayoutHeader has moved it left by xOffset; taking
// that off gives the list's coordinates. On failure the outputs are left untouched.
bool ColumnSpan(const State& s, int column, int* left, int* right) {
  RECT r{};
  if (!SendMessage(s.header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&r))) return false;
  *left = r.left - s.xOffset;
  *right = r.right - s.xOffset;
  return true;
}

int TotalWidth(const State& s) {
  int total = 0;
  for (int i = 0; i < static_cast<int>(s.columns.size()); ++i) total += ColumnWidth(s, i);
  return total;
}

// With a 20-pixel header, 18-pixel rows and top row 5, row 7 spans 56 to 74. Rows above the top
// one get a place above the header's bottom edge.
RECT RowRect(State& s, int row) {
  int h = RowHeight(s);
  int y = HeaderHeight(s) + (row - s.top) * h;
  return RECT{-s.xOffset, y, TotalWidth(s) - s.xOffset, y + h};
}

// subItem receives the column's index, not its Column::subItem. It is also set for a point below
// the last row, where the row answer is -1.
int HitRow(State& s, POINT pt, UINT* flags, int* subItem) {
  RECT client = ctl::ClientRect(s.hwnd);
  *subItem = -1;
  int headerBottom = HeaderHeight(s);
  if (pt.y < headerBottom) return *flags = LVHT_ABOVE, -1;
  if (pt.y >= client.bottom) return *flags = LVHT_BELOW, -1;
  int row = s.top + (pt.y - headerBottom) / RowHeight(s);
  for (int c = 0; c < static_cast<int>(s.columns.size()); ++c) {
    int left = 0, right = 0;
    if (ColumnSpan(s, c, &left, &right) && pt.x >= left && pt.x < right) *subItem = c;
  }
  if (row >= static_cast<int>(s.rows.size()) || pt.x >= TotalWidth(s) - s.xOffset || pt.x < -s.xOffset) {
    *flags = LVHT_NOWHERE;
    return -1;
  }
  *flags = LVHT_ONITEMLABEL;
  return row;
}

void SetTop(State& s, int top) {
  // The limit is the top row that puts the last row at the bottom: 50 rows at 10 a page give 40.
  if (!views::MoveWithin(s.top, top, static_cast<int>(s.rows.size()) - CountPerPage(s))) return;
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
}

void SetXOffset(State& s, int x) {
  if (!views::MoveWithin(s.xOffset, x, TotalWidth(s) - ctl::ClientRect(s.hwnd).right)) return;
  // The header is a window of its own and must be moved along with the rows; vertical scrolling
  // leaves it in place.
  LayoutHeader(s);
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
}

void EnsureVisible(State& s, int row) {
  if (auto top = views::TopShowing(s.top, row, CountPerPage(s))) SetTop(s, *top);
}

void UpdateScrollBars(State& s) {
  if (ctl::StyleOf(s.hwnd) & LVS_NOSCROLL) return;
  const int rows = static_cast<int>(s.rows.size()), rowHeight = RowHeight(s), headerHeight = HeaderHeight(s);
  views::ShowNeededBars(s.hwnd, s.bars, TotalWidth(s),
                        [&](int height) { return rows <= std::max(0, height - headerHeight) / rowHeight; });
  // Changing the bars can run other code that destroys the window, so nothing more is done to one
  // that is gone.
  if (!IsWindow(s.hwnd)) return;
  // The page size is worked out only now, as a bar that came or went changes the client area.
  views::SetBarRanges(s.hwnd, static_cast<int>(s.rows.size()), CountPerPage(s), s.top, TotalWidth(s), s.xOffset);
}

void LayoutHeader(State& s) {
  RECT area = ctl::ClientRect(s.hwnd);
  WINDOWPOS pos{};
  HDLAYOUT layout{&area, &pos};
  SendMessage(s.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  bool hidden = (ctl::StyleOf(s.hwnd) & LVS_NOCOLUMNHEADER) != 0;
  // The header slides left with the rows; it stays at least as wide as the client.
  int width = std::max(pos.cx, TotalWidth(s)) + s.xOffset;
  // With a client 300 wide, columns of 500 and an offset of 200, the header starts at -200 and is
  // 700 wide. Adding the offset to the width keeps its right edge from sliding into view.
  SetWindowPos(s.header, HWND(), pos.x - s.xOffset, pos.y, width, pos.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | (hidden ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
}

}  // namespace dvr::lv
