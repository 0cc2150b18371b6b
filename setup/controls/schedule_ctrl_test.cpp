// The schedule matrix: painting cells by dragging with injected input,
// the exact tiling of its cells, and its refusals.
#include "setup/controls/schedule_ctrl.h"

#include "setup/controls/skin_test_window.h"

namespace corvane::controls::testing {
namespace {

namespace inject = dvr::inject;

constexpr COLORREF kInitial = RGB(255, 255, 255);
constexpr COLORREF kPaint = RGB(220, 40, 40);
// The left and right halves of the 16 x 8 picture that HeadingPicture makes.
constexpr RECT kColumnHeading{0, 0, 8, 8}, kRowHeading{8, 0, 16, 8};
constexpr int kHeadingWidth = 40, kHeadingHeight = 20, kCellWidth = 10, kCellHeight = 12;

HBITMAP HeadingPicture() {
  return MakePicture(16, 8, RGB(0, 0, 0), {{kColumnHeading, RGB(200, 200, 240)}, {kRowHeading, RGB(240, 220, 180)}});
}

// A matrix whose client area is exactly the headings plus the cells.
RECT MatrixRect(int rows, int columns, int cellWidth = kCellWidth) {
  // The 2 extra pixels in each direction lie outside the client area. For 7 rows and 24 columns
  // the window is 40 + 240 + 2 = 282 wide and 20 + 84 + 2 = 106 high.
  return RECT{10, 10, 10 + kHeadingWidth + columns * cellWidth + 2, 10 + kHeadingHeight + rows * kCellHeight + 2};
}

class ScheduleCtrlTest : public ::testing::Test {
 protected:
  // Each schedule notification is compared as four integers: first column, first row, last column,
  // last row.
  ScheduleCtrlTest() { parent.noteInts = 4; }
  // Pending messages are handled while the parent still exists. The temporary CWnd objects that
  // MFC makes for foreign handles are normally freed in its idle loop, which does not run here.
  void TearDown() override {
    SkinTestWindow::Pump();
    CWnd::DeleteTempMap();
  }
  bool Make(CScheduleCtrl& matrix, int rows, int columns, UINT id = 300) {
    return matrix.Create(MatrixRect(rows, columns), &parent, id, kHeadingWidth, kHeadingHeight, picture,
                         &kColumnHeading, &kRowHeading, kInitial, rows, columns) != FALSE;
  }
  // Client points of heading-inclusive cells of a 10 x 12 grid.
  static POINT CellPoint(int row, int column) {
    // The middle of the cell keeps clear of the lines between cells. Cell (2, 3) gives x = 40 + 20
    // + 5 = 65 and y = 20 + 12 + 6 = 38.
    const int x = column == 0 ? kHeadingWidth / 2 : kHeadingWidth + (column - 1) * kCellWidth + kCellWidth / 2;
    const int y = row == 0 ? kHeadingHeight / 2 : kHeadingHeight + (row - 1) * kCellHeight + kCellHeight / 2;
    return POINT{x, y};
  }

  // A drag as a person makes it: each event is handled before the next
  // one enters, so the capture taken by the press decides where the moves
  // and the release go.
  static void Drag(POINT from, POINT to) {
    inject::MoveTo(from.x, from.y);
    SkinTestWindow::Pump();
    inject::ButtonDown(from.x, from.y);
    SkinTestWindow::Pump();
    for (int step = 1; step <= 4; ++step) {
      // Multiplying before dividing makes the fourth step land exactly on the end point, whatever
      // the earlier steps round off.
      inject::MoveTo(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
      SkinTestWindow::Pump();
    }
    inject::ButtonUp(to.x, to.y);
    SkinTestWindow::Pump();
  }

  // The matrices are locals of the test bodies, so they are destroyed before this parent and this
  // picture.
  SkinTestWindow parent{320, 200};
  Picture picture{HeadingPicture()};
};

// The points hold a row in x and a column in y, counted with the headings; the four expected
// numbers are data indices from 0, as in the notification.
struct DragCase {
  const char* what;
  POINT from, to;  // heading-inclusive (row, column)
  bool notified;
  int firstColumn, firstRow, lastColumn, lastRow;
};

TEST_F(ScheduleCtrlTest, DraggingPaintsTheRectangleItSelectsAndTellsTheParent) {
  // All cases run on 7 rows and 24 columns, so a whole row ends at column 23 and a whole column at
  // row 6. Row 9 of the last case lies at y = 20 + 96 + 6 = 122, below the client height of 104.
  const DragCase cases[] = {
      {"corner to a cell paints everything", {0, 0}, {4, 11}, true, 0, 0, 23, 6},
      {"column heading 5 to a cell of column 2", {0, 5}, {3, 2}, true, 1, 0, 4, 6},
      {"row heading to a column heading", {3, 0}, {0, 7}, false, 0, 0, 0, 0},
      {"a click on one cell", {2, 3}, {2, 3}, true, 2, 1, 2, 1},
      {"a cell up and to the left", {6, 10}, {2, 4}, true, 3, 1, 9, 5},
      {"row heading 2 to a cell of row 4", {2, 0}, {4, 9}, true, 0, 1, 23, 3},
      {"a cell to below the matrix", {2, 3}, {9, 3}, false, 0, 0, 0, 0},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.what);
    parent.notes.clear();
    // A new matrix for each case, so cells painted by one drag cannot satisfy the next.
    CScheduleCtrl matrix;
    ASSERT_TRUE(Make(matrix, 7, 24));
    matrix.SetPaintColor(kPaint);
    const POINT from = CellPoint(c.from.x, c.from.y), to = CellPoint(c.to.x, c.to.y);
    Drag(SkinTestWindow::Screen(matrix, from.x, from.y), SkinTestWindow::Screen(matrix, to.x, to.y));

    // Fatal on a mismatch, because the lines below read the first note.
    ASSERT_EQ(parent.notes.size(), c.notified ? 1u : 0u);
    if (c.notified) {
      EXPECT_EQ(parent.notes[0].id, 300);
      EXPECT_EQ(parent.notes[0].values, (std::vector<int>{c.firstColumn, c.firstRow, c.lastColumn, c.lastRow}));
    }
    for (int r = 0; r < 7; ++r) {
      for (int col = 0; col < 24; ++col) {
        // A refused drag must leave every cell at its initial colour, so `painted` is false
        // everywhere in those cases.
        const bool painted = c.notified && r >= c.firstRow && r <= c.lastRow && col >= c.firstColumn &&
                             col <= c.lastColumn;
        ASSERT_EQ(matrix.GetCellValue(r, col), painted ? kPaint : kInitial) << r << "," << col;
        // The stored value and the pixel on screen are both checked; CellPoint counts the
        // headings, hence the added 1.
        const POINT p = CellPoint(r + 1, col + 1);
        ASSERT_EQ(SkinTestWindow::PixelAt(matrix, p.x, p.y), painted ? kPaint : kInitial) << r << "," << col;
      }
    }
  }
}

TEST_F(ScheduleCtrlTest, FractionalCellWidthsTileTheDataAreaExactly) {
  // 100 pixels for 7 columns: cells of 14 2/7 pixels.
  constexpr int kColumns = 7, kSpan = 100;
  // Neighbouring columns get different colours, so a border that is off by one pixel shows up as
  // the wrong colour.
  constexpr COLORREF kA = RGB(0, 0, 255), kB = RGB(0, 200, 0);
  CScheduleCtrl matrix;
  ASSERT_TRUE(matrix.Create(RECT{10, 10, 10 + kHeadingWidth + kSpan + 2, 10 + kHeadingHeight + 3 * kCellHeight + 2},
                            &parent, 301, kHeadingWidth, kHeadingHeight, picture, &kColumnHeading, &kRowHeading,
                            kInitial, 3, kColumns));
  for (int c = 0; c < kColumns; ++c) matrix.SetCellValue(0, c, c % 2 ? kB : kA);
  matrix.Redraw();
  SkinTestWindow::Pump();
  const int y = kHeadingHeight + kCellHeight / 2;
  for (int c = 0; c < kColumns; ++c) {
    // The borders are rounded down from the full span, not summed from a rounded width: they fall
    // at 40, 54, 68, 82, 97, 111, 125 and 140. The columns are thus 14 or 15 pixels wide and the
    // error never builds up.
    const int left = kHeadingWidth + c * kSpan / kColumns, right = kHeadingWidth + (c + 1) * kSpan / kColumns;
    EXPECT_EQ(SkinTestWindow::PixelAt(matrix, left, y), RGB(0, 0, 0)) << "line left of column " << c;
    // The first pixel of a column belongs to its line, so the fill is tested from the next one up
    // to the pixel before the next line.
    for (int x = left + 1; x < right; ++x)
      ASSERT_EQ(SkinTestWindow::PixelAt(matrix, x, y), c % 2 ? kB : kA) << "x " << x;
  }
  EXPECT_EQ(SkinTestWindow::PixelAt(matrix, kHeadingWidth + kSpan - 1, y), kA);  // the last column reaches the edge
}

TEST_F(ScheduleCtrlTest, CellsOutsideTheMatrixReadAsMinusOneAndIgnoreWrites) {
  CScheduleCtrl matrix;
  EXPECT_EQ(matrix.GetCellValue(0, 0), static_cast<COLORREF>(-1));  // nothing laid out yet
  ASSERT_TRUE(Make(matrix, 7, 24));
  // Row in x, column in y: one step beyond each side, both at once, and far off.
  const POINT outside[] = {{-1, 0}, {0, -1}, {7, 0}, {0, 24}, {7, 24}, {-5, 100}};
  for (const POINT& p : outside) {
    EXPECT_EQ(matrix.GetCellValue(p.x, p.y), static_cast<COLORREF>(-1)) << p.x << "," << p.y;
    matrix.SetCellValue(p.x, p.y, kPaint);
  }
  // A write outside must not land on some other cell either, such as column 24 of row 0 turning up
  // in row 1.
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 24; ++c) ASSERT_EQ(matrix.GetCellValue(r, c), kInitial);
  // The last valid cell still takes a write, so the upper limit is not one too strict.
  matrix.SetCellValue(6, 23, kPaint);
  EXPECT_EQ(matrix.GetCellValue(6, 23), kPaint);
}

TEST_F(ScheduleCtrlTest, CreateRefusesNoCellsAndMissingHeadingImages) {
  // Each case spoils one argument and keeps the others valid, so a refusal can only come from that
  // argument.
  struct Refusal {
    const char* what;
    int rows, columns;
    const RECT *columnImage, *rowImage;
  } refusals[] = {
      {"no rows", 0, 24, &kColumnHeading, &kRowHeading},
      {"no columns", 7, 0, &kColumnHeading, &kRowHeading},
      {"negative rows", -3, 24, &kColumnHeading, &kRowHeading},
      {"no column heading image", 7, 24, nullptr, &kRowHeading},
      {"no row heading image", 7, 24, &kColumnHeading, nullptr},
  };
  for (const Refusal& r : refusals) {
    CScheduleCtrl matrix;
    EXPECT_FALSE(matrix.Create(MatrixRect(7, 24), &parent, 302, kHeadingWidth, kHeadingHeight, picture,
                               r.columnImage, r.rowImage, kInitial, r.rows, r.columns))
        << r.what;
    // A refusal must come without a window left behind.
    EXPECT_EQ(matrix.m_hWnd, HWND()) << r.what;
  }
}

TEST_F(ScheduleCtrlTest, WindowWithoutLayoutDrawsNothingAndTakesNoInput) {
  CScheduleCtrl matrix;
  // The base class's Create makes the window without the matrix's own Create, so there is a window
  // but no layout.
  ASSERT_TRUE(matrix.CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &parent, 303));
  matrix.Invalidate();
  SkinTestWindow::Pump();
  EXPECT_EQ(SkinTestWindow::PixelAt(matrix, 50, 25), kBackdrop);
  const POINT p = SkinTestWindow::Screen(matrix, 50, 25);
  inject::Click(p.x, p.y);
  SkinTestWindow::Pump();
  EXPECT_TRUE(parent.notes.empty());
  // The press must not have taken the capture, which OnLButtonDown does only after its layout
  // check.
  EXPECT_EQ(::GetCapture(), HWND());
}

TEST_F(ScheduleCtrlTest, CursorShowsWhetherTheDragCanEndWhereThePointerIs) {
  CScheduleCtrl matrix;
  ASSERT_TRUE(Make(matrix, 7, 24));
  auto cursorOver = [&](POINT cell) {
    const POINT p = CellPoint(cell.x, cell.y), s = SkinTestWindow::Screen(matrix, p.x, p.y);
    inject::MoveTo(s.x, s.y);
    SkinTestWindow::Pump();
    // Sent by hand because Windows sends no WM_SETCURSOR while the mouse is captured, and the
    // press below captures it.
    matrix.SendMessage(WM_SETCURSOR, static_cast<WPARAM>(static_cast<std::uint32_t>(HWND(matrix))),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return ::GetCursor();
  };
  EXPECT_EQ(cursorOver({2, 2}), ::LoadCursor(nullptr, IDC_ARROW));
  const POINT start = SkinTestWindow::Screen(matrix, CellPoint(2, 2).x, CellPoint(2, 2).y);
  inject::ButtonDown(start.x, start.y);
  SkinTestWindow::Pump();
  EXPECT_EQ(cursorOver({4, 6}), ::LoadCursor(nullptr, IDC_SIZEALL));
  EXPECT_EQ(cursorOver({3, 0}), ::LoadCursor(nullptr, IDC_NO));
  const POINT end = SkinTestWindow::Screen(matrix, CellPoint(3, 0).x, CellPoint(3, 0).y);
  inject::ButtonUp(end.x, end.y);
  SkinTestWindow::Pump();
  EXPECT_TRUE(parent.notes.empty());  // a drag from a cell may not end on a row heading
}

TEST_F(ScheduleCtrlTest, MatrixLooksAsExpected) {
  CScheduleCtrl matrix;
  // The client area is 298 x 138, which leaves 258 pixels for 12 columns, or 21.5 each, so the
  // picture also covers uneven cell widths.
  ASSERT_TRUE(matrix.Create(RECT{10, 10, 310, 150}, &parent, 304, 40, 20, picture, &kColumnHeading, &kRowHeading,
                            kInitial, 7, 12));
  // Thirteen column captions for twelve columns: the last one has no column to go to.
  matrix.SetCaptions("0|2|4|6|8|10|12|14|16|18|20|22|extra", "Sun|Mon|Tue|Wed|Thu|Fri|Sat");
  for (int r = 1; r < 6; ++r)
    for (int c = 4; c < 9; ++c) matrix.SetCellValue(r, c, RGB(80, 160, 80));
  matrix.SetCellValue(0, 0, kPaint);
  matrix.Redraw();
  EXPECT_EQ(parent.ComparedWith("schedule.png"), "");
}

}  // namespace
}  // namespace corvane::controls::testing
