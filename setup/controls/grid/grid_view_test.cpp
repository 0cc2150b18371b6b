// Geometry, scroll bars, scrolling and painting of the grid.
#include <gtest/gtest.h>

#include "platform/display/golden_picture.h"
#include "platform/gdi/test_canvas.h"
#include "setup/controls/grid/grid_test_support.h"

namespace {

using grid_testing::Host;
using grid_testing::Pump;

// A grid attached to a custom control whose client area is width x height.
struct ViewGrid {
  ViewGrid(int rows, int cols, int clientWidth, int clientHeight) : grid(rows, cols, 1, 1) {
    HWND hwnd = host.AddGridWindow(10, 10, clientWidth, clientHeight);
    EXPECT_TRUE(grid.SubclassWindow(hwnd));
    CRect window;
    grid.GetWindowRect(window);
    const CSize bare = BareClient();
    grid.MoveWindow(10, 10, window.Width() + clientWidth - bare.cx, window.Height() + clientHeight - bare.cy);
    EXPECT_EQ(BareClient(), CSize(clientWidth, clientHeight));
    grid.SetRowHeight(0, 20);
    grid.SetColumnWidth(0, 40);
  }
  // The client area with the room of the scroll bars the grid shows.
  CSize BareClient() {
    CRect client;
    grid.GetClientRect(client);
    if (grid.GetStyle() & WS_VSCROLL) client.right += GetSystemMetrics(SM_CXVSCROLL);
    if (grid.GetStyle() & WS_HSCROLL) client.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return client.Size();
  }
  Host host{400, 300};
  CGridCtrl grid;
};

TEST(GridScrollBars, AppearByTheRuleForA200By100Client) {
  const int sx = GetSystemMetrics(SM_CXVSCROLL);
  const int sy = GetSystemMetrics(SM_CYHSCROLL);
  // The data area is 160 x 80 beside the fixed column and row.
  struct Case {
    int dataWidth, dataHeight, bars;  // bit 1 horizontal, bit 2 vertical
  };
  const Case cases[] = {
      {160, 80, 0},
      {160 - sx, 81, 2},       // the vertical bar leaves just enough width
      {160 - sx + 1, 81, 3},   // ... and one pixel more needs the horizontal too
      {161, 80, 3},            // the horizontal bar takes the height the rows needed
      {161, 80 - sy, 1},
  };
  for (const Case& c : cases) {
    ViewGrid v(2, 2, 200, 100);
    v.grid.SetColumnWidth(1, c.dataWidth);
    v.grid.SetRowHeight(1, c.dataHeight);
    EXPECT_EQ(v.grid.GetScrollBarState(), c.bars) << c.dataWidth << "x" << c.dataHeight;
    EXPECT_EQ((v.grid.GetStyle() & WS_HSCROLL) != 0, (c.bars & 1) != 0);
    EXPECT_EQ((v.grid.GetStyle() & WS_VSCROLL) != 0, (c.bars & 2) != 0);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    GetScrollInfo(v.grid.GetSafeHwnd(), SB_VERT, &si);
    EXPECT_EQ(si.nMax, (c.bars & 2) ? c.dataHeight - 1 : 0);
  }
  // Fixed columns wider than the window leave no room for data: no bars.
  ViewGrid v(30, 2, 200, 100);
  v.grid.SetColumnWidth(1, 500);
  v.grid.SetColumnWidth(0, 250);
  EXPECT_EQ(v.grid.GetScrollBarState(), 0);
}

TEST(GridGeometry, CellFromPoint) {
  ViewGrid v(5, 4, 120, 100);
  for (int col = 1; col < 4; ++col) v.grid.SetColumnWidth(col, 50);
  for (int row = 1; row < 5; ++row) v.grid.SetRowHeight(row, 20);
  struct Case {
    int x, y;
    BOOL allowFixed;
    int row, col;
  };
  const Case cases[] = {
      {-1, 5, TRUE, 0, -1},  {5, 5, TRUE, 0, 0},     {5, 5, FALSE, -1, -1}, {45, 25, TRUE, 1, 1},
      {89, 25, TRUE, 1, 1},  {90, 25, FALSE, 1, 2},  {45, 99, TRUE, 4, 1},  {45, -3, TRUE, -1, 1},
      {5, 45, FALSE, 2, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(v.grid.GetCellFromPt(CPoint(c.x, c.y), c.allowFixed), GridCellId(c.row, c.col)) << c.x << "," << c.y;
  }
  // Off the last column and row.
  v.grid.SetColumnWidth(2, 5);
  v.grid.SetColumnWidth(3, 5);
  EXPECT_EQ(v.grid.GetCellFromPt(CPoint(99, 25)).col, 3);
  EXPECT_EQ(v.grid.GetCellFromPt(CPoint(100, 25)).col, -1);
  v.grid.SetColumnWidth(2, 50);
  v.grid.SetColumnWidth(3, 50);
  // Scrolled one column on, the same point lies over the next column.
  v.grid.SendMessage(WM_HSCROLL, SB_LINERIGHT);
  EXPECT_EQ(v.grid.GetCellFromPt(CPoint(45, 25)), GridCellId(1, 2));
}

TEST(GridGeometry, ScrolledOutCellsHaveNoRectangleAndPartlyShownOnesAreVisible) {
  ViewGrid v(10, 3, 200, 100);
  for (int row = 1; row < 10; ++row) v.grid.SetRowHeight(row, 30);
  CRect rect;
  EXPECT_TRUE(v.grid.IsCellVisible(3, 1));  // 80 .. 109: cut at the bottom
  EXPECT_FALSE(v.grid.IsCellVisible(4, 1));
  v.grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(v.grid.GetFirstScrollCell(), GridCellId(2, 1));
  EXPECT_FALSE(v.grid.GetCellRect(1, 1, rect));
  EXPECT_FALSE(v.grid.IsCellVisible(1, 1));
  ASSERT_TRUE(v.grid.GetCellRect(2, 1, rect));
  EXPECT_EQ(rect, CRect(40, 20, 40 + v.grid.GetColumnWidth(1) - 1, 49));
  ASSERT_TRUE(v.grid.GetCellRect(0, 1, rect));  // headings stay
  EXPECT_EQ(rect.top, 0);
  EXPECT_TRUE(v.grid.IsCellVisible(4, 1));
  // Bringing a cell into view scrolls until it shows.
  v.grid.EnsureVisible(9, 1);
  EXPECT_TRUE(v.grid.IsCellVisible(9, 1));
  EXPECT_FALSE(v.grid.IsCellVisible(2, 1));
}

TEST(GridScrolling, LineScrollingSkipsZeroWidthColumns) {
  ViewGrid v(3, 10, 200, 100);
  const int widths[] = {40, 50, 0, 60, 70, 70, 70, 70, 70, 70};
  for (int col = 0; col < 10; ++col) v.grid.SetColumnWidth(col, widths[col]);
  v.grid.SendMessage(WM_HSCROLL, SB_LINERIGHT);
  EXPECT_EQ(v.grid.GetScrollPosition(SB_HORZ), 50);
  v.grid.SendMessage(WM_HSCROLL, SB_LINERIGHT);
  EXPECT_EQ(v.grid.GetScrollPosition(SB_HORZ), 110);
  EXPECT_EQ(v.grid.GetFirstScrollCell().col, 4);
  v.grid.SendMessage(WM_HSCROLL, SB_LINELEFT);
  EXPECT_EQ(v.grid.GetScrollPosition(SB_HORZ), 50);
  v.grid.SendMessage(WM_HSCROLL, SB_LINELEFT);
  EXPECT_EQ(v.grid.GetScrollPosition(SB_HORZ), 0);
  v.grid.SendMessage(WM_HSCROLL, SB_LINELEFT);
  EXPECT_EQ(v.grid.GetScrollPosition(SB_HORZ), 0);
  v.grid.SendMessage(WM_HSCROLL, SB_RIGHT);
  EXPECT_EQ(v.grid.GetScrollPosition(SB_HORZ), v.grid.GetTotalWidth() - 40 - 160);
}

TEST(GridPaint, A20By10GridLooksAsExpected) {
  Host host(300, 210);
  CGridCtrl grid(20, 10, 1, 1);
  ASSERT_TRUE(grid.SubclassWindow(host.AddGridWindow(5, 5, 290, 200)));
  LOGFONT lf = grid_testing::TestFont(-11);
  CFont font;
  font.CreateFontIndirect(&lf);
  grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
  for (int row = 0; row < 20; ++row) {
    grid.SetRowHeight(row, 18);
    for (int col = 0; col < 10; ++col) {
      CString text;
      if (row == 0 && col > 0) text.Format("C%d", col);
      if (col == 0 && row > 0) text.Format("%d", row);
      if (row > 0 && col > 0) text.Format("%d.%d", row, col);
      grid.SetItemText(row, col, text);
    }
  }
  for (int col = 0; col < 10; ++col) grid.SetColumnWidth(col, col == 0 ? 30 : 45);
  grid.Invalidate();
  Pump();
  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(host.hwnd(), std::string(GRID_TESTDATA) + "/grid_20x10.png"), "");

  // Grid lines lie on each visible data column's last pixel column and
  // each data row's last pixel row.
  CRect client;
  grid.GetClientRect(client);
  dvr::testing::Canvas canvas(client.Width(), client.Height());
  grid.OnDraw(CDC::FromHandle(canvas.dc));
  const COLORREF line = grid.GetGridLineColor();
  const GridCellRange visible = grid.GetVisibleScrollRange();
  for (int col = visible.m_nMinCol; col <= visible.m_nMaxCol; ++col) {
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(3, col, cell));
    if (cell.right >= client.right) continue;
    EXPECT_EQ(canvas.At(cell.right, cell.top + 5), line) << col;
    EXPECT_NE(canvas.At(cell.right - 1, cell.top + 5), line) << col;
    EXPECT_EQ(canvas.At(cell.left + 20, cell.bottom), line) << col;
  }
}

}  // namespace
