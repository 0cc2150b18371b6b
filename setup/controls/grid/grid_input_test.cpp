// The grid driven as an operator drives it: clicks, drags, the wheel and
// keys injected at the display.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "platform/base/clock.h"
#include "setup/controls/grid/grid_test_support.h"

namespace {

using grid_testing::Host;
using grid_testing::Pump;

// Both counts include one heading line, so data rows are 1 to 19 and data columns 1 to 3.
constexpr int kRows = 20, kCols = 4;

// Each test gets a new grid in a host window. Input is injected at screen points and then pumped,
// so that the messages are handled before the test looks at the result. Time moves only when a
// test advances the clock, which makes double clicks and timer ticks repeatable.
class GridInput : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_testing::AttachForInput(grid, host, font, 372, 224);
  }
  void TearDown() override {
    // Some tests finish with an editor open; Escape closes it before the grid goes.
    grid_testing::Press(VK_ESCAPE);
    Pump();
  }

  // A screen point inside a cell, `dx` from its left edge (its middle by
  // default), or on its right border.
  CPoint At(int row, int col, int dx = -1) {
    CRect r;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(grid.GetCellRect(row, col, r));
    CPoint p(dx < 0 ? r.CenterPoint().x : r.left + dx, r.CenterPoint().y);
    grid.ClientToScreen(&p);
    return p;
  }
  CPoint RightBorder(int row, int col) {
    CRect r;
    EXPECT_TRUE(grid.GetCellRect(row, col, r));
    // GetCellRect's right edge is the last pixel, so Width() is one less than the column width.
    // For a column of 80 the offset is 78, just inside the border.
    return At(row, col, r.Width() - 1);
  }
  // Presses apart by more than the double-click time, so that two of them
  // at one place stay two clicks.
  static void Later() { dvr::clock::Advance(1000); }
  void Click(const CPoint& p, dvr::inject::MouseButton button = dvr::inject::MouseButton::kLeft) {
    Later();
    dvr::inject::Click(p.x, p.y, button);
    Pump();
  }
  void Drag(const CPoint& from, const CPoint& to) {
    Later();
    dvr::inject::Drag(POINT{from.x, from.y}, POINT{to.x, to.y});
    Pump();
  }
  // Each key message is pumped by itself: the press is handled before the action starts, and the
  // release before the next step of the test.
  void WithKeyHeld(BYTE vk, const std::function<void()>& action) {
    dvr::inject::KeyDown(vk);
    Pump();
    action();
    dvr::inject::KeyUp(vk);
    Pump();
  }
  BOOL Editing(int row, int col) { return grid.GetCell(row, col)->IsEditing(); }
  CString EditorText(int row, int col) {
    CString text;
    // A cell without an editor gives an empty text, so tests assert Editing first to tell the two
    // apart.
    if (CWnd* editor = grid.GetCell(row, col)->GetEditWnd()) editor->GetWindowText(text);
    return text;
  }

  // Members are built in this order and destroyed in reverse, so the virtual clock is there for
  // the whole life of the host and the grid.
  dvr::testing::VirtualClock clock;
  Host host{400, 260};
  CGridCtrl grid{kRows, kCols, 1, 1};
  CFont font;
};

// The focus is on cell 1, 1 from the start, so the first click already hits the focus cell. Its
// text "alpha" has five characters, which puts the caret at 5.
TEST_F(GridInput, ClickOnTheFocusCellEditsOnlyAnEditableGrid) {
  Click(At(1, 1));
  ASSERT_TRUE(Editing(1, 1));
  auto* editor = static_cast<CEdit*>(grid.GetCell(1, 1)->GetEditWnd());
  int start = -1, end = -1;
  editor->GetSel(start, end);
  EXPECT_EQ(EditorText(1, 1), "alpha");
  EXPECT_EQ(start, 5);  // started by a click: the caret after the text
  EXPECT_EQ(end, 5);
  grid_testing::Press(VK_ESCAPE);
  ASSERT_FALSE(Editing(1, 1));

  grid.SetEditable(FALSE);
  // The selection is put away from the focus cell, so that a click that changed it would show in
  // the last check.
  grid.SetSelectedRange(2, 2, 3, 3);
  const CPoint p = At(1, 1);
  Later();
  // Press and release are injected apart so that the mouse capture can be looked at while the
  // button is down.
  dvr::inject::ButtonDown(p.x, p.y);
  Pump();
  EXPECT_NE(::GetCapture(), grid.GetSafeHwnd());
  dvr::inject::ButtonUp(p.x, p.y);
  Pump();
  EXPECT_FALSE(Editing(1, 1));
  EXPECT_EQ(grid.GetFocusCell(), GridCellId(1, 1));
  EXPECT_EQ(grid.GetSelectedCellRange(), GridCellRange(2, 2, 3, 3));
}

TEST_F(GridInput, ClicksTellTheParentFocusChangesThenTheClick) {
  Click(At(3, 2));
  // Reading the list also empties it, so the second check sees only what the right click sent.
  auto heard = [&] {
    std::vector<std::tuple<int, int, int>> list;
    for (const auto& h : host.heard) list.emplace_back(h.code, h.row, h.col);
    host.heard.clear();
    return list;
  };
  using T = std::tuple<int, int, int>;
  // Each entry is code, row, column. The first carries the cell the focus was on, the second the
  // clicked cell, and the last is the click itself: -2 is NM_CLICK, and -5 further down is
  // NM_RCLICK.
  EXPECT_EQ(heard(), (std::vector<T>{{-100, 1, 1}, {-101, 3, 2}, {-2, 3, 2}}));
  EXPECT_EQ(grid.GetSelectedCellRange(), GridCellRange(3, 2, 3, 2));

  Click(At(4, 3), dvr::inject::MouseButton::kRight);
  EXPECT_EQ(heard(), (std::vector<T>{{-100, 3, 2}, {-101, 4, 3}, {-5, 4, 3}}));
}

TEST_F(GridInput, KeysMoveTheFocusByTheTable) {
  // Row 5 is hidden for the two cases that step over it, from 4 to 6 and back.
  grid.SetRowHeight(5, 0);
  struct Case {
    const char* name;
    GridCellId from;
    BYTE key;
    BOOL shift;
    GridCellId to;
  };
  // Tab wraps among data columns only: from 2, 3 it goes to 3, 1 and not to the heading in column
  // 0. At either end of the data the focus stays where it is.
  const Case cases[] = {
      {"Tab moves right", GridCellId(2, 1), VK_TAB, FALSE, GridCellId(2, 2)},
      {"Tab wraps at the row end", GridCellId(2, 3), VK_TAB, FALSE, GridCellId(3, 1)},
      {"Tab on the last cell is passed on", GridCellId(kRows - 1, 3), VK_TAB, FALSE, GridCellId(kRows - 1, 3)},
      {"Shift+Tab wraps back", GridCellId(3, 1), VK_TAB, TRUE, GridCellId(2, 3)},
      {"Shift+Tab on the first data cell is passed on", GridCellId(1, 1), VK_TAB, TRUE, GridCellId(1, 1)},
      {"Down skips a zero-height row", GridCellId(4, 2), VK_DOWN, FALSE, GridCellId(6, 2)},
      {"Up skips it too", GridCellId(6, 2), VK_UP, FALSE, GridCellId(4, 2)},
      {"Up stops at the first data row", GridCellId(1, 2), VK_UP, FALSE, GridCellId(1, 2)},
      {"Left stops at the first data column", GridCellId(3, 1), VK_LEFT, FALSE, GridCellId(3, 1)},
      {"Ctrl-less End takes the last column", GridCellId(3, 1), VK_END, FALSE, GridCellId(3, 3)},
      {"Home takes the first data column", GridCellId(3, 3), VK_HOME, FALSE, GridCellId(3, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Focus and selection are both set, so that no case starts from what the one before left
    // behind.
    grid.SetFocusCell(c.from);
    grid.SetSelectedRange(c.from.row, c.from.col, c.from.row, c.from.col);
    if (c.shift) {
      WithKeyHeld(VK_SHIFT, [&] { grid_testing::Press(c.key); });
    } else {
      grid_testing::Press(c.key);
    }
    EXPECT_EQ(grid.GetFocusCell(), c.to);
    // The selection follows the focus.
    EXPECT_EQ(grid.GetSelectedCellRange(), GridCellRange(c.to.row, c.to.col, c.to.row, c.to.col));
    EXPECT_FALSE(Editing(c.to.row, c.to.col));
  }
}

// Delete clears the text without opening an editor, marks the cell modified and sends two reports
// in a fixed order. On a read-only cell it changes nothing and sends nothing.
TEST_F(GridInput, DeleteEmptiesAnEditableCellWithBothReports) {
  grid_testing::Press(VK_DELETE);
  EXPECT_EQ(grid.GetItemText(1, 1), "");
  EXPECT_TRUE(grid.GetModified(1, 1));
  EXPECT_FALSE(Editing(1, 1));
  // Asserted, since the next lines index into the list.
  ASSERT_EQ(host.Codes(), (std::vector<int>{-105, -106}));
  EXPECT_EQ(host.heard[0].row, 1);
  EXPECT_EQ(host.heard[1].col, 1);

  grid.SetItemText(2, 2, "kept");
  // SetItemState replaces the whole state, so the flag is added to the bits already there.
  grid.SetItemState(2, 2, grid.GetItemState(2, 2) | GCS_READONLY);
  grid.SetFocusCell(2, 2);
  // Cleared so that only what Delete sends is counted.
  host.heard.clear();
  grid_testing::Press(VK_DELETE);
  EXPECT_EQ(grid.GetItemText(2, 2), "kept");
  EXPECT_TRUE(host.heard.empty());
}

// The typed character takes the place of the old text in the editor, and Escape throws it away,
// leaving "alpha" in the cell.
TEST_F(GridInput, TypingStartsAnEditWithTheCharacterButEscapeDoesNot) {
  grid_testing::Type("a");
  ASSERT_TRUE(Editing(1, 1));
  EXPECT_EQ(EditorText(1, 1), "a");
  grid_testing::Press(VK_ESCAPE);
  ASSERT_FALSE(Editing(1, 1));
  EXPECT_EQ(grid.GetItemText(1, 1), "alpha");

  // The second Escape must reach the grid itself, not an editor, or the check after it would prove
  // nothing.
  ASSERT_EQ(CWnd::GetFocus(), &grid);
  grid_testing::Press(VK_ESCAPE);
  EXPECT_FALSE(Editing(1, 1));
}

// Down inside an editor stores the text, moves the focus and opens the next cell. Without an
// editor the same key only moves, as KeysMoveTheFocusByTheTable checks.
TEST_F(GridInput, AnEditEndedWithDownOpensTheCellBelow) {
  grid.SetItemText(2, 1, "beta");
  grid_testing::Type("x");
  grid_testing::Press(VK_DOWN);
  EXPECT_EQ(grid.GetItemText(1, 1), "x");
  EXPECT_EQ(grid.GetFocusCell(), GridCellId(2, 1));
  ASSERT_TRUE(Editing(2, 1));
  EXPECT_FALSE(Editing(1, 1));
  EXPECT_EQ(EditorText(2, 1), "beta");

  // The walk goes on from editor to editor, here with Tab.
  grid_testing::Press(VK_TAB);
  EXPECT_EQ(grid.GetFocusCell(), GridCellId(2, 2));
  EXPECT_TRUE(Editing(2, 2));
  EXPECT_FALSE(Editing(2, 1));
  // Passing through an editor without typing leaves the text as it was.
  EXPECT_EQ(grid.GetItemText(2, 1), "beta");
}

TEST_F(GridInput, DraggingAColumnBorderSizesTheColumn) {
  // Dropping the border 50 pixels from the column's left edge makes the column 50 wide.
  Drag(RightBorder(0, 2), At(0, 2, 50));
  EXPECT_EQ(grid.GetColumnWidth(2), 50);

  struct Case {
    BOOL hide;
    int width;
  };
  // A drag past the left edge stops at width 1, or at 0 when columns may be hidden.
  for (const Case c : {Case{FALSE, 1}, Case{TRUE, 0}}) {
    SCOPED_TRACE(c.hide);
    // Back to 80 in each pass, as the pass before has left a column too narrow to grab.
    grid.SetColumnWidth(2, 80);
    grid.EnableColumnHide(c.hide);
    Drag(RightBorder(0, 2), At(0, 1, 30));  // left of the column's left edge
    EXPECT_EQ(grid.GetColumnWidth(2), c.width);
    EXPECT_EQ(grid.GetMouseMode(), CGridCtrl::MOUSE_NOTHING);
  }
  // Sizing is no click.
  EXPECT_EQ(host.Count(NM_CLICK), 0);
}

TEST_F(GridInput, DoubleClicksEditADataCellAndFitABorderToItsColumn) {
  const CPoint p = At(2, 2);
  Later();
  dvr::inject::DoubleClick(p.x, p.y);
  Pump();
  EXPECT_TRUE(Editing(2, 2));
  EXPECT_EQ(host.Count(NM_DBLCLK), 1);
  grid_testing::Press(VK_ESCAPE);

  grid.SetItemText(3, 1, "a text far wider than eighty pixels");
  CClientDC dc(&grid);
  // The expected width is measured from the cell itself, so the test does not depend on the font's
  // metrics.
  const int widest = grid.GetCell(3, 1)->GetCellExtent(&dc).cx;
  // The text must be wider than the column, or the fit would not have to widen it.
  ASSERT_GT(widest, 80);
  const CPoint border = RightBorder(0, 1);
  Later();
  dvr::inject::DoubleClick(border.x, border.y);
  Pump();
  EXPECT_EQ(grid.GetColumnWidth(1), widest);
  EXPECT_FALSE(Editing(1, 1));
}

TEST_F(GridInput, HoldingTheButtonBelowTheGridScrollsAndExtendsTheSelection) {
  // Kept from before the drag: the selection must end below the last row that was in view then.
  const GridCellRange visible = grid.GetVisibleScrollRange();
  const CPoint from = At(2, 1);
  CRect window;
  grid.GetWindowRect(window);
  Later();
  dvr::inject::ButtonDown(from.x, from.y);
  Pump();
  // Only y leaves the window. x stays over column 1, so the selection grows in rows alone.
  dvr::inject::MoveTo(from.x, window.bottom + 10);
  Pump();
  // Ten steps of 25 ms, each pumped so that a timer due in one step is handled before the next.
  for (int tick = 0; tick < 10; ++tick) {
    dvr::clock::Advance(25);
    Pump();
  }
  dvr::inject::ButtonUp(from.x, window.bottom + 10);
  Pump();
  EXPECT_GT(grid.GetFirstScrollCell().row, 1);
  const GridCellRange selected = grid.GetSelectedCellRange();
  EXPECT_EQ(selected.m_nMinRow, 2);
  EXPECT_EQ(selected.m_nMinCol, 1);
  EXPECT_EQ(selected.m_nMaxCol, 1);
  EXPECT_GT(selected.m_nMaxRow, visible.m_nMaxRow);
  // Released: no more ticks.
  const GridCellId top = grid.GetFirstScrollCell();
  // As long as four of the steps above, so a timer still running would have scrolled again.
  dvr::clock::Advance(100);
  Pump();
  EXPECT_EQ(grid.GetFirstScrollCell(), top);
}

TEST_F(GridInput, WheelScrollsThreeLinesPerNotch) {
  ASSERT_EQ(grid.GetMouseScrollLines(), 3u);
  // Nine rows of 22 pixels scroll away rows 1 to 9, which leaves row 10 on top; the next line
  // confirms the row height.
  grid.SetScrollPosition(SB_VERT, 9 * 22);
  ASSERT_EQ(grid.GetFirstScrollCell().row, 10);
  const CPoint p = At(12, 2);
  // Two notches up are six lines, from row 10 to 4; one notch down then gives 7.
  dvr::inject::Wheel(p.x, p.y, 2 * WHEEL_DELTA);
  Pump();
  EXPECT_EQ(grid.GetFirstScrollCell().row, 4);
  dvr::inject::Wheel(p.x, p.y, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(grid.GetFirstScrollCell().row, 7);
}

// A click on any data cell takes all data columns of its row, three cells here. A drag from row 5
// to row 7 ends with row 7 alone, not with the rows between.
TEST_F(GridInput, ListModeWithSingleRowSelectionSelectsTheClickedRow) {
  grid.SetListMode(TRUE);
  grid.SetSingleRowSelection(TRUE);
  Click(At(3, 2));
  EXPECT_EQ(grid.GetSelectedCellRange(), GridCellRange(3, 1, 3, kCols - 1));
  EXPECT_EQ(grid.GetSelectedCount(), kCols - 1);
  Drag(At(5, 1), At(7, 3));
  EXPECT_EQ(grid.GetSelectedCellRange(), GridCellRange(7, 1, 7, kCols - 1));
  EXPECT_EQ(grid.GetSelectedCount(), kCols - 1);
}

TEST_F(GridInput, CtrlDragAddsToThePreviousSelection) {
  Drag(At(2, 1), At(3, 2));
  EXPECT_EQ(grid.GetSelectedCount(), 4);
  // The first drag selects two by two cells and this one adds two more, so six are selected.
  WithKeyHeld(VK_CONTROL, [&] { Drag(At(5, 3), At(6, 3)); });
  EXPECT_EQ(grid.GetSelectedCount(), 6);
  EXPECT_TRUE(grid.IsCellSelected(2, 1));
  EXPECT_TRUE(grid.IsCellSelected(6, 3));
  EXPECT_EQ(grid.GetFocusCell(), GridCellId(6, 3));

  // Without Ctrl a drag starts afresh.
  Drag(At(8, 1), At(8, 2));
  EXPECT_EQ(grid.GetSelectedCount(), 2);
  EXPECT_FALSE(grid.IsCellSelected(2, 1));
}

// A column heading selects its data rows, a row heading its data columns and the corner all data
// cells; the headings themselves stay out. With header sort on, a second click on a column turns
// the order round, and another column starts ascending.
TEST_F(GridInput, HeadingClicksSelectColumnsRowsOrEverythingAndToggleTheSort) {
  struct Case {
    GridCellId heading;
    GridCellRange selected;
  };
  const Case cases[] = {
      {GridCellId(0, 2), GridCellRange(1, 2, kRows - 1, 2)},
      {GridCellId(3, 0), GridCellRange(3, 1, 3, kCols - 1)},
      {GridCellId(0, 0), GridCellRange(1, 1, kRows - 1, kCols - 1)},
  };
  for (const Case& c : cases) {
    Click(At(c.heading.row, c.heading.col));
    EXPECT_EQ(grid.GetSelectedCellRange(), c.selected) << c.heading.row << "," << c.heading.col;
  }

  grid.SetHeaderSort(TRUE);
  Click(At(0, 3));
  EXPECT_EQ(grid.GetSortColumn(), 3);
  EXPECT_TRUE(grid.GetSortAscending());
  Click(At(0, 3));
  EXPECT_FALSE(grid.GetSortAscending());
  Click(At(0, 2));
  EXPECT_EQ(grid.GetSortColumn(), 2);
  EXPECT_TRUE(grid.GetSortAscending());
}

TEST_F(GridInput, ClipboardKeysCopyAndPasteTheSelection) {
  grid.SetItemText(1, 1, "a");
  grid.SetItemText(1, 2, "b");
  grid.SetItemText(2, 1, "c");
  grid.SetItemText(2, 2, "d");
  grid.SetSelectedRange(1, 1, 2, 2);
  WithKeyHeld(VK_CONTROL, [] { grid_testing::Press('C'); });
  ASSERT_TRUE(OpenClipboard(HWND()));
  HGLOBAL data = GetClipboardData(CF_TEXT);
  ASSERT_TRUE(data);
  // Copied while the clipboard is open, as the memory belongs to the clipboard and may not be used
  // after it is closed. The size keeps the closing zero byte in the string.
  const std::string copied(static_cast<const char*>(GlobalLock(data)), GlobalSize(data));
  GlobalUnlock(data);
  CloseClipboard();
  // Tabs part the columns and a newline the rows, with none after the last row. The length of 8
  // counts the zero byte, which a plain literal would lose.
  EXPECT_EQ(copied, std::string("a\tb\nc\td\0", 8));

  // The click names the top-left cell for the paste, and the two by two block spreads right and
  // down from it.
  Click(At(5, 2));
  WithKeyHeld(VK_SHIFT, [] { grid_testing::Press(VK_INSERT); });
  EXPECT_EQ(grid.GetItemText(5, 2), "a");
  EXPECT_EQ(grid.GetItemText(5, 3), "b");
  EXPECT_EQ(grid.GetItemText(6, 2), "c");
  EXPECT_EQ(grid.GetItemText(6, 3), "d");
}

TEST_F(GridInput, HeadingClicksSortWholeRowsBothWays) {
  const char* texts[] = {"b", "B", "a"};
  for (int i = 0; i < 3; ++i) {
    grid.SetItemText(1 + i, 2, texts[i]);
    // Column 3 names its partner in column 2, which shows that whole rows move and not just the
    // sorted column.
    grid.SetItemText(1 + i, 3, CString("row of ") + texts[i]);
  }
  grid.SetHeaderSort(TRUE);
  Click(At(0, 2));
  // Empty texts sort first; then byte order puts upper case first.
  const int last = kRows - 1;
  // The three texts end up in the last rows, 17 to 19: B is 66, a is 97 and b is 98.
  EXPECT_EQ(grid.GetItemText(last - 2, 2), "B");
  EXPECT_EQ(grid.GetItemText(last - 1, 2), "a");
  EXPECT_EQ(grid.GetItemText(last, 2), "b");
  EXPECT_EQ(grid.GetItemText(last, 3), "row of b");
  Click(At(0, 2));
  // Descending is the exact reverse, so the texts now fill rows 1 to 3 and the empty ones follow.
  EXPECT_EQ(grid.GetItemText(1, 2), "b");
  EXPECT_EQ(grid.GetItemText(2, 2), "a");
  EXPECT_EQ(grid.GetItemText(3, 2), "B");
  EXPECT_EQ(grid.GetItemText(3, 3), "row of B");
}

TEST_F(GridInput, HoveringShowsTheTitleTipOnlyOverClippedText) {
  grid.SetItemText(4, 2, "ok");
  grid.SetItemText(5, 2, "a text far too long for its column");
  const CPoint fits = At(4, 2), clipped = At(5, 2);
  dvr::inject::MoveTo(fits.x, fits.y);
  Pump();
  // The tip's window may not exist yet; its visibility is asked only when it does.
  EXPECT_FALSE(::IsWindow(grid.GetTitleTip().GetSafeHwnd()) && grid.GetTitleTip().IsWindowVisible());
  dvr::inject::MoveTo(clipped.x, clipped.y);
  Pump();
  ASSERT_TRUE(::IsWindow(grid.GetTitleTip().GetSafeHwnd()));
  EXPECT_TRUE(grid.GetTitleTip().IsWindowVisible());
  grid.HideTitleTip();
  EXPECT_FALSE(grid.GetTitleTip().IsWindowVisible());
}

}  // namespace
