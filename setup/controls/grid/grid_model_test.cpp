// The grid's data model: counts and fixed areas, new rows and columns,
// modified marks, virtual mode, notifications and the window messages of
// the model.
#include <gtest/gtest.h>

#include <thread>

#include "platform/mfc/ole_data.h"
#include "setup/controls/grid/grid_test_support.h"

namespace {

using grid_testing::Host;

// A fixed cell carries GCS_FIXED plus the bit of its area, and a cell in both areas carries all
// three. Tests mask with kFixedBits so that focus or selection bits do not disturb the comparison.
constexpr UINT kFixedRow = GCS_FIXED | GCS_FIXEDROW;
constexpr UINT kFixedCol = GCS_FIXED | GCS_FIXEDCOL;
constexpr UINT kFixedBits = GCS_FIXED | GCS_FIXEDROW | GCS_FIXEDCOL;

// A grid attached to a custom control of a host window, as a dialog does.
struct AttachedGrid {
  // Messages sent while the grid attaches are dropped, so a test counts only what it causes
  // itself.
  explicit AttachedGrid(int rows = 5, int cols = 4, int fixedRows = 1, int fixedCols = 1)
      : grid(rows, cols, fixedRows, fixedCols) {
    EXPECT_TRUE(grid.SubclassWindow(host.AddGridWindow(10, 10, 300, 180)));
    host.heard.clear();
  }
  // Declared before the grid, so the host is destroyed after it and its window outlasts the
  // attached control.
  Host host;
  CGridCtrl grid;
};

TEST(GridCounts, FixedCountsGrowTheGridAndCarryTheirStateBits) {
  CGridCtrl grid(2, 3);
  // Three fixed rows do not fit into two rows, so the row count has to rise to 3.
  ASSERT_TRUE(grid.SetFixedRowCount(3));
  EXPECT_EQ(grid.GetRowCount(), 3);
  ASSERT_TRUE(grid.SetFixedColumnCount(1));
  for (int row = 0; row < 3; ++row) {
    // All three rows are fixed at this point, so column 0 lies in both areas and column 2 only in
    // the fixed rows.
    EXPECT_EQ(grid.GetItemState(row, 0) & kFixedBits, kFixedBits) << row;
    EXPECT_EQ(grid.GetItemState(row, 2) & kFixedBits, kFixedRow) << row;
  }
  // Rows that leave the fixed area lose the row bits and keep the column's.
  ASSERT_TRUE(grid.SetFixedRowCount(1));
  EXPECT_EQ(grid.GetItemState(2, 0) & kFixedBits, kFixedCol);
  EXPECT_EQ(grid.GetItemState(2, 2) & kFixedBits, 0u);
  EXPECT_EQ(grid.GetItemState(0, 2) & kFixedBits, kFixedRow);
  // A column leaving the fixed area keeps the fixed-row bits of row 0.
  ASSERT_TRUE(grid.SetFixedColumnCount(0));
  EXPECT_EQ(grid.GetItemState(0, 0) & kFixedBits, kFixedRow);
  EXPECT_EQ(grid.GetItemState(1, 0) & kFixedBits, 0u);
}

// Cutting six rows to four removes rows 4 and 5, and with them the focus at (4, 2) and the
// selected cell (4, 1). The fixed counts are then pressed down by shrinking the grid below them.
TEST(GridCounts, ShrinkingLowersTheFixedCountAndDropsTheFocusAndItsCells) {
  CGridCtrl grid(6, 3, 4, 1);
  grid.SetFixedRowCount(1);
  grid.SetFocusCell(4, 2);
  // The old state is kept and one bit added, because SetItemState takes the whole state. The
  // selected count must follow a state set this way.
  grid.SetItemState(4, 1, grid.GetItemState(4, 1) | GCS_SELECTED);
  ASSERT_EQ(grid.GetSelectedCount(), 1);
  ASSERT_TRUE(grid.SetRowCount(4));
  EXPECT_EQ(grid.GetFocusCell(), GridCellId(-1, -1));
  EXPECT_EQ(grid.GetSelectedCount(), 0);  // the removed cell left the selection too
  EXPECT_EQ(grid.GetCell(4, 1), nullptr);
  EXPECT_EQ(grid.GetItemText(4, 1), "");
  grid.SetFixedRowCount(3);
  // Three fixed rows cannot stand in a grid of two, so the fixed count falls to 2.
  ASSERT_TRUE(grid.SetRowCount(2));
  EXPECT_EQ(grid.GetFixedRowCount(), 2);
  // The two rows remain, yet without columns there is no cell (0, 0), and the fixed column count
  // falls from 1 to 0.
  ASSERT_TRUE(grid.SetColumnCount(0));
  EXPECT_EQ(grid.GetFixedColumnCount(), 0);
  EXPECT_EQ(grid.GetCell(0, 0), nullptr);
}

// Reading outside the grid gives a null cell, an empty text or -1, and the setters answer FALSE. A
// negative row is treated like one past the end.
TEST(GridCounts, EmptyGridHasNoCells) {
  CGridCtrl grid;
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(grid.GetCell(0, 0), nullptr);
  EXPECT_EQ(grid.GetItemText(0, 0), "");
  EXPECT_EQ(grid.GetItemText(-1, 3), "");
  EXPECT_FALSE(grid.SetItemText(0, 0, "x"));
  EXPECT_EQ(grid.GetRowHeight(0), -1);
  EXPECT_FALSE(grid.SetColumnWidth(0, 10));
}

TEST(GridCounts, DeleteRowMovesTheFocusAndTheFixedCount) {
  CGridCtrl grid(6, 3, 2, 1);
  grid.SetItemText(4, 1, "four");
  grid.SetFocusCell(4, 1);
  // Row 4 moves up to row 3 and takes its text along.
  ASSERT_TRUE(grid.DeleteRow(3));
  EXPECT_EQ(grid.GetItemText(3, 1), "four");
  // Five rows are left, numbered 0 to 4, so row 5 is refused.
  EXPECT_FALSE(grid.DeleteRow(5));
  // Row 0 is one of the two fixed rows, so both the fixed count and the row count go down by one.
  ASSERT_TRUE(grid.DeleteRow(0));
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
  EXPECT_EQ(grid.GetRowCount(), 4);
}

TEST(GridNewCells, NewRowsAndColumnsTakeTheDefaultSizesAndTheFormatAbove) {
  CGridCtrl grid(2, 2, 1, 1);
  grid.GetDefaultCell(FALSE, FALSE)->SetHeight(23);
  // The default height comes from the data default cell, but the default width from the one for
  // fixed columns, even for column 2, which is not fixed.
  grid.GetDefaultCell(FALSE, TRUE)->SetWidth(57);
  grid.SetItemFormat(1, 1, DT_RIGHT | DT_SINGLELINE);
  grid.SetRowCount(4);
  grid.SetColumnCount(3);
  EXPECT_EQ(grid.GetRowHeight(3), 23);
  EXPECT_EQ(grid.GetColumnWidth(2), 57);
  // The format flows down row by row from the cell above.
  EXPECT_EQ(grid.GetItemFormat(3, 1), static_cast<UINT>(DT_RIGHT | DT_SINGLELINE));
  // In a fixed column the format of a new cell is that of the default cell for fixed columns.
  EXPECT_EQ(grid.GetItemFormat(3, 0), grid.GetDefaultCell(FALSE, TRUE)->GetFormat());
  EXPECT_TRUE(grid.GetCell(3, 2)->IsKindOf(RUNTIME_CLASS(CGridCell)));
  // A new cell must know its grid.
  EXPECT_EQ(grid.GetCell(3, 2)->GetGrid(), &grid);
  EXPECT_EQ(grid.GetItemState(3, 0) & kFixedBits, kFixedCol);
}

TEST(GridModified, MarksFollowTheTable) {
  struct Case {
    BOOL on;
    int row, col;
    bool gridWide, cellMarked, sortCleared;
  };
  const Case cases[] = {
      {TRUE, 2, 2, true, true, false},     // a data cell
      {TRUE, 0, 2, true, false, false},    // row 0 marks only the grid
      {TRUE, 2, 0, true, false, false},    // so does column 0
      {TRUE, 2, 3, true, true, true},      // the sort column is cleared first
      {TRUE, -1, -1, true, false, true},   // grid-wide, clears the sort
      {FALSE, 2, 2, true, false, false},   // unmarks the cell, the grid stays modified
  };
  // Each case gets a grid of its own, so marks and sort column do not carry over from the case
  // before.
  for (const Case& c : cases) {
    CGridCtrl grid(5, 5, 1, 1);
    grid.SetModified(FALSE);
    // Two cells are marked beforehand, so the FALSE case has a mark to remove at (2, 2) while (1,
    // 1) keeps its own.
    grid.SetModified(TRUE, 1, 1);
    grid.SetModified(TRUE, 2, 2);
    // The sort column is set after the grid-wide reset, because a grid-wide SetModified clears it.
    grid.SetSortColumn(3);
    grid.SetModified(c.on, c.row, c.col);
    EXPECT_EQ(grid.GetModified() != FALSE, c.gridWide) << c.row << "," << c.col;
    // Only cases with a data cell compare cellMarked. For row 0, column 0 and (-1, -1) the
    // grid-wide mark and the sort column are checked.
    if (c.row > 0 && c.col > 0) {
      EXPECT_EQ(grid.GetModified(c.row, c.col) != FALSE, c.cellMarked);
    }
    EXPECT_EQ(grid.GetSortColumn() == -1, c.sortCleared) << c.row << "," << c.col;
  }
  CGridCtrl grid(5, 5, 1, 1);
  grid.SetModified(TRUE, 2, 2);
  grid.SetModified(TRUE, 3, 3);
  grid.SetSortColumn(2);
  // A grid-wide FALSE takes away the marks of the single cells too, and it clears the sort column
  // just as a grid-wide TRUE does.
  grid.SetModified(FALSE, -1, -1);
  EXPECT_FALSE(grid.GetModified());
  EXPECT_FALSE(grid.GetModified(2, 2));
  EXPECT_FALSE(grid.GetModified(3, 3));
  EXPECT_EQ(grid.GetSortColumn(), -1);
  // Setting a text marks the cell and the grid.
  grid.SetItemText(4, 4, "x");
  EXPECT_TRUE(grid.GetModified(4, 4));
  EXPECT_TRUE(grid.GetModified());
}

// An object cannot change its runtime class, so a new cell type means a new cell object that has
// to take over the text. CWnd and CObject are no cell classes, and (5, 1) lies outside the 3 by 3
// grid; these calls must answer FALSE.
TEST(GridCellType, RefusesClassesThatAreNoCellsAndKeepsContents) {
  CGridCtrl grid(3, 3, 1, 1);
  grid.SetItemText(1, 1, "kept");
  grid.SetItemData(1, 1, 77);
  EXPECT_FALSE(grid.SetCellType(1, 1, RUNTIME_CLASS(CWnd)));
  EXPECT_FALSE(grid.SetCellType(5, 1, RUNTIME_CLASS(CGridCell)));
  EXPECT_FALSE(grid.SetDefaultCellType(RUNTIME_CLASS(CObject)));
  ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(CGridDefaultCell)));
  EXPECT_TRUE(grid.GetCell(1, 1)->IsKindOf(RUNTIME_CLASS(CGridDefaultCell)));
  EXPECT_EQ(grid.GetItemText(1, 1), "kept");
  ASSERT_TRUE(grid.SetCellType(1, 2, RUNTIME_CLASS(CGridCell)));
  EXPECT_TRUE(grid.GetCell(1, 2)->IsKindOf(RUNTIME_CLASS(CGridCell)));
}

// --- virtual mode ---

BOOL FromCallback(GridEditNotify* notify, LPARAM lParam) {
  // The lParam registered with SetCallbackFunc comes back here, so 7 and cell (4, 2) give
  // "cb7:4,2". The test can tell such a text from the parent's "r2c3".
  notify->item.strText.Format("cb%d:%d,%d", static_cast<int>(lParam), notify->item.row, notify->item.col);
  return TRUE;
}

TEST(GridVirtual, SwitchingDeletesEverythingAndTurnsEditingOff) {
  CGridCtrl grid(4, 4, 1, 1);
  // Turned on first, so that the switch to virtual mode has something to turn off.
  grid.SetHeaderSort(TRUE);
  grid.SetVirtualMode(TRUE);
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(grid.GetColumnCount(), 0);
  EXPECT_FALSE(grid.IsEditable());
  EXPECT_FALSE(grid.GetHeaderSort());
  EXPECT_FALSE(grid.GetFixedRowSelection());
  EXPECT_FALSE(grid.GetFixedColumnSelection());
  EXPECT_EQ(grid.GetAutoSizeStyle(), GRID_AUTOSIZE_HEADER);
  // Counts can still be set after the switch, but texts and colours of single cells are refused.
  grid.SetRowCount(3);
  grid.SetColumnCount(3);
  EXPECT_FALSE(grid.SetItemText(1, 1, "x"));
  EXPECT_FALSE(grid.SetCellBackColor(1, 1, RGB(1, 2, 3)));
}

TEST(GridVirtual, TextsComeFromTheCallbackOrFromTheParentWithTheCellsState) {
  // The grid starts empty and gets its size after SetVirtualMode, since the switch deletes rows
  // and columns.
  AttachedGrid a(0, 0, 0, 0);
  CGridCtrl& grid = a.grid;
  grid.SetVirtualMode(TRUE);
  grid.SetRowCount(5);
  grid.SetColumnCount(4);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.SetFocusCell(2, 2);
  grid.SetSelectedRange(3, 1, 3, 1);
  a.host.heard.clear();

  // No callback is set yet, so the host supplies the text, built from the row and column it was
  // asked for.
  EXPECT_EQ(grid.GetItemText(2, 3), "r2c3");
  struct Case {
    int row, col;
    UINT state;
  };
  // Cell (0, 0) lies in both fixed areas, (2, 2) has the focus and (3, 1) is the whole selection.
  // Cell (4, 3) is none of these and has state 0.
  const Case cases[] = {{0, 0, kFixedBits},
                        {0, 2, kFixedRow},
                        {3, 0, kFixedCol},
                        {2, 2, GCS_FOCUSED},
                        {3, 1, GCS_SELECTED},
                        {4, 3, 0}};
  for (const Case& c : cases) {
    // Cleared for each cell, so the size of 1 proves that one GetCell asks the parent exactly
    // once.
    a.host.heard.clear();
    CGridCellBase* cell = grid.GetCell(c.row, c.col);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(a.host.heard.size(), 1u);
    const auto& h = a.host.heard[0];
    EXPECT_EQ(h.code, static_cast<int>(LVN_GETDISPINFO));
    EXPECT_EQ(h.from, grid.GetSafeHwnd());
    EXPECT_EQ(h.id, 1011u);
    EXPECT_EQ(h.row, c.row);
    EXPECT_EQ(h.col, c.col);
    // The state goes out with the request and is also in the cell that comes back.
    EXPECT_EQ(h.state, c.state) << c.row << "," << c.col;
    EXPECT_EQ(cell->GetState(), c.state);
  }
  EXPECT_TRUE(grid.IsCellSelected(3, 1));
  EXPECT_FALSE(grid.IsCellSelected(3, 2));

  // Once a callback is set it replaces the question to the parent, so the host hears nothing.
  grid.SetCallbackFunc(&FromCallback, 7);
  a.host.heard.clear();
  EXPECT_EQ(grid.GetItemText(4, 2), "cb7:4,2");
  EXPECT_TRUE(a.host.heard.empty());
}

// --- notifications ---

TEST(GridNotify, FocusMovesSendChangingThenChangedToTheOwner) {
  AttachedGrid a;
  a.grid.SetFocusCell(1, 1);
  a.grid.SetFocusCell(0, 0);  // raised out of the fixed area: (1, 1) again, nothing to say
  a.grid.SetFocusCell(2, 3);
  // The first move has no old cell to leave and sends only LVN_ITEMCHANGED. The second sends
  // nothing. The third sends LVN_ITEMCHANGING for the old cell (1, 1), then LVN_ITEMCHANGED for
  // the new cell (2, 3), which makes three.
  ASSERT_EQ(a.host.heard.size(), 3u);
  EXPECT_EQ(a.host.heard[0].code, static_cast<int>(LVN_ITEMCHANGED));
  EXPECT_EQ(a.host.heard[1].code, static_cast<int>(LVN_ITEMCHANGING));
  EXPECT_EQ(a.host.heard[1].row, 1);
  EXPECT_EQ(a.host.heard[1].col, 1);
  EXPECT_EQ(a.host.heard[2].code, static_cast<int>(LVN_ITEMCHANGED));
  EXPECT_EQ(a.host.heard[2].row, 2);
  EXPECT_EQ(a.host.heard[2].col, 3);
  EXPECT_EQ(a.host.heard[2].from, a.grid.GetSafeHwnd());
  EXPECT_EQ(a.host.heard[2].id, 1011u);
  EXPECT_TRUE(a.grid.GetItemState(2, 3) & GCS_FOCUSED);
  EXPECT_FALSE(a.grid.GetItemState(1, 1) & GCS_FOCUSED);

  // An owner other than the parent hears instead of the parent.
  Host owner;
  a.grid.SetOwner(CWnd::FromHandle(owner.hwnd()));
  EXPECT_EQ(a.grid.SendMessageToParent(4, 2, NM_DBLCLK), 0);
  EXPECT_TRUE(a.host.Count(static_cast<int>(NM_DBLCLK)) == 0);
  ASSERT_EQ(owner.heard.size(), 1u);
  EXPECT_EQ(owner.heard[0].code, static_cast<int>(NM_DBLCLK));
  EXPECT_EQ(owner.heard[0].row, 4);
  EXPECT_EQ(owner.heard[0].col, 2);
}

// The model works before a window exists: the focus still moves, and SendMessageToParent just
// answers 0.
TEST(GridNotify, NothingIsSentWithoutAWindow) {
  CGridCtrl grid(3, 3, 1, 1);
  grid.SetFocusCell(1, 1);
  EXPECT_EQ(grid.SendMessageToParent(1, 1, NM_CLICK), 0);
  EXPECT_EQ(grid.GetFocusCell(), GridCellId(1, 1));
}

// The hint must arrive before the first request for a cell, so that an owner can fetch the range
// in one go. It covers data cells only, hence it starts at (1, 1).
TEST(GridNotify, VirtualPaintsAreHintedWithTheVisibleRange) {
  AttachedGrid a(0, 0, 0, 0);
  a.grid.SetVirtualMode(TRUE);
  a.grid.SetRowCount(100);
  a.grid.SetColumnCount(3);
  a.grid.SetFixedRowCount(1);
  a.grid.SetFixedColumnCount(1);
  a.host.heard.clear();
  a.grid.Invalidate();
  // Invalidate only marks the area for painting, and the paint itself happens when the messages
  // are pumped.
  grid_testing::Pump();
  ASSERT_GE(a.host.heard.size(), 1u);
  EXPECT_EQ(a.host.heard[0].code, static_cast<int>(LVN_ODCACHEHINT));
  EXPECT_EQ(a.host.heard[0].range.m_nMinRow, 1);
  EXPECT_EQ(a.host.heard[0].range.m_nMinCol, 1);
  EXPECT_EQ(a.host.heard[0].range.m_nMaxCol, 2);
  EXPECT_GT(a.host.heard[0].range.m_nMaxRow, 1);
  // The control is far too low for 100 rows, so the range has to end before the last row, 99.
  EXPECT_LT(a.host.heard[0].range.m_nMaxRow, 99);
  EXPECT_GT(a.host.Count(static_cast<int>(LVN_GETDISPINFO)), 0);
}

// --- window messages of the model ---

TEST(GridMessages, SetFontReachesTheFourDefaultCells) {
  AttachedGrid a;
  LOGFONT lf = grid_testing::TestFont(-20);
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  const int before = a.grid.GetDefaultCell(FALSE, FALSE)->GetHeight();
  a.grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
  // Both loops together reach the data cell, the fixed row, the fixed column and the corner
  // default.
  for (BOOL row : {FALSE, TRUE}) {
    for (BOOL col : {FALSE, TRUE}) {
      const LOGFONT* got = a.grid.GetDefaultCell(row, col)->GetFont();
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->lfHeight, -20);
      EXPECT_STREQ(got->lfFaceName, "DejaVu Sans");
    }
  }
  // The default height has to grow with the font, or rows added later would be too low for their
  // text.
  EXPECT_GT(a.grid.GetDefaultCell(FALSE, FALSE)->GetHeight(), before);
  const auto answered = reinterpret_cast<HGDIOBJ>(a.grid.SendMessage(WM_GETFONT));
  EXPECT_EQ(answered, a.grid.GetDefaultCell(FALSE, FALSE)->GetFontObject()->GetSafeHandle());
  // A data cell without a font of its own now measures in the new font.
  EXPECT_EQ(a.grid.GetCell(2, 2)->GetFont()->lfHeight, -20);
}

// With Control held, the grid gives up Tab so that the dialog can have the key.
TEST(GridMessages, DialogCodeWantsTabOnlyWithoutControl) {
  AttachedGrid a;
  const UINT base = DLGC_WANTARROWS | DLGC_WANTCHARS;
  EXPECT_EQ(a.grid.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(base | DLGC_WANTTAB));
  dvr::inject::KeyDown(VK_CONTROL);
  grid_testing::Pump();
  EXPECT_EQ(a.grid.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(base));
  // Control is released again, so that the next check depends on SetHandleTabKey alone.
  dvr::inject::KeyUp(VK_CONTROL);
  grid_testing::Pump();
  a.grid.SetHandleTabKey(FALSE);
  EXPECT_EQ(a.grid.SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(base));
}

TEST(GridMessages, AttachingAddsTheClientEdgeAndTheClassIsRegistered) {
  AttachedGrid a;
  EXPECT_TRUE(a.grid.GetExStyle() & WS_EX_CLIENTEDGE);
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(nullptr, GRIDCTRL_CLASSNAME, &wc));
  // Without CS_DBLCLKS Windows sends no double-click messages, and the grid could neither start an
  // edit nor size a border that way. The mask leaves other class styles open.
  EXPECT_EQ(wc.style & (CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), static_cast<UINT>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
  CObject* made = RUNTIME_CLASS(CGridCtrl)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
  delete made;
}

// A grid initialises OLE for its thread and gives it back when it goes,
// but leaves OLE that someone else initialised alone.
TEST(GridOle, AGridUninitialisesOnlyTheOleItInitialised) {
  // OLE is initialised per thread, so a fresh thread is sure to start without it.
  std::thread([] {
    {
      CGridCtrl grid;
      // S_FALSE shows that the grid has already initialised OLE on this thread. That call counts
      // too and needs its own OleUninitialize.
      EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
      OleUninitialize();
    }
    // S_OK is only possible if the first grid gave its initialisation back.
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    { CGridCtrl grid; }
    // The second grid found OLE running and left it so, hence S_FALSE again.
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    // Two calls balance the two OleInitialize calls made outside the block.
    OleUninitialize();
    OleUninitialize();
  }).join();
}

TEST(GridMessages, EraseBackgroundDrawsNothing) {
  AttachedGrid a;
  // TRUE tells the system that the background needs no more erasing before the paint.
  EXPECT_EQ(a.grid.SendMessage(WM_ERASEBKGND), TRUE);
}

}  // namespace
