// The in-place editors, driven as a person drives them: keys and clicks
// injected at the display.
#include <gtest/gtest.h>

#include "platform/gdi/test_canvas.h"
#include "setup/controls/grid/grid_cell_combo.h"
#include "setup/controls/grid/grid_cell_list.h"
#include "setup/controls/grid/grid_test_support.h"

namespace {

using grid_testing::Host;
using grid_testing::Pump;

// A grid that also keeps the editors' own reports (with their keys), and
// can be told to end the edit once more while a report is on its way.
class RecordingGrid : public CGridCtrl {
 public:
  RecordingGrid() : CGridCtrl(5, 4, 1, 1) {}
  struct Report {
    int row, col;
    CString text;
    LPARAM key;
  };
  std::vector<Report> reports;
  bool endAgainWhileReporting = false;

 protected:
  DECLARE_MESSAGE_MAP()
  afx_msg void OnEnded(NMHDR* pNMHDR, LRESULT* pResult) {
    const GridItem& item = reinterpret_cast<GridEditNotify*>(pNMHDR)->item;
    // The report is stored before the optional second end, so a nested report would show up as an
    // extra entry. Only then does the grid's own handler store the text and tell the parent.
    reports.push_back({item.row, item.col, item.strText, item.lParam});
    if (endAgainWhileReporting) EndEditing();
    OnCellEditEnded(pNMHDR, pResult);
  }
};

// MFC searches the derived map first, so OnEnded sees the editor's notification ahead of the grid
// and must pass it on itself.
BEGIN_MESSAGE_MAP(RecordingGrid, CGridCtrl)
  ON_NOTIFY(LVN_ENDLABELEDIT, IDC_GRID_INPLACE, &RecordingGrid::OnEnded)
END_MESSAGE_MAP()

class GridEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_testing::AttachForInput(grid, host, font, 292, 124);
  }
  // Some tests finish on a key press without pumping; this lets the messages run while grid and
  // host still exist.
  void TearDown() override { Pump(); }

  // The cell must exist, as GetCell's answer is used unchecked. The tests take a null editor to
  // mean that none opened.
  CWnd* Editor(int row, int col) { return grid.GetCell(row, col)->GetEditWnd(); }
  CGridCellCombo* MakeCombo(int row, int col, DWORD style, const char* text) {
    // The type is changed before the cell is fetched, because the cast below relies on the cell
    // already being a combo. Of the options added, ROOT has index 0 and SUB index 1, which the
    // picks by index depend on.
    EXPECT_TRUE(grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellCombo)));
    auto* cell = static_cast<CGridCellCombo*>(grid.GetCell(row, col));
    CStringArray options;
    options.Add("ROOT");
    options.Add("SUB");
    cell->SetOptions(options);
    cell->SetStyle(style);
    cell->SetText(text);
    return cell;
  }
  // Escape in the open editor: one report of the cell's text before the
  // edit with key 27, and the cell shows that text again.
  void EscapeRestores(int row, int col, const char* initial) {
    grid_testing::Press(VK_ESCAPE);
    Pump();
    // Exactly one report is expected, so the test must not have ended an edit earlier. A failed
    // ASSERT leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(grid.reports.size(), 1u);
    EXPECT_EQ(grid.reports[0].text, initial);
    EXPECT_EQ(grid.reports[0].key, VK_ESCAPE);
    EXPECT_EQ(grid.GetItemText(row, col), initial);
  }
  // Clicks option `index` of the dropped list of a combo editor.
  void Pick(CComboBox* combo, int index) {
    CRect dropped;
    combo->GetDroppedControlRect(dropped);
    CRect field;
    combo->GetWindowRect(field);
    const int itemHeight = combo->GetItemHeight(0);
    // Aims at the middle of the item, in screen coordinates, and expects the list to hang below
    // the field. With items 16 high, index 1 is clicked 1 + 16 + 8 = 25 pixels under the field's
    // bottom edge.
    dvr::inject::Click(dropped.left + 10, field.bottom + 1 + itemHeight * index + itemHeight / 2);
    Pump();
  }

  // Declared ahead of the grid so that it is destroyed after it.
  Host host{320, 150};
  RecordingGrid grid;
  CFont font;
};

TEST_F(GridEditor, EscapeRestoresTheInitialTextAndReportsKey27) {
  grid.OnEditCell(1, 1, CPoint(-1, -1), VK_LBUTTON);
  ASSERT_NE(Editor(1, 1), nullptr);
  grid_testing::Type("zz");
  ASSERT_NO_FATAL_FAILURE(EscapeRestores(1, 1, "alpha"));
  EXPECT_FALSE(grid.GetCell(1, 1)->IsEditing());
  // The report carries the old text, so OnEndEditCell finds no difference and leaves the cell
  // unmodified. The parent is told of the end all the same.
  EXPECT_FALSE(grid.GetModified(1, 1));
  EXPECT_EQ(host.Count(static_cast<int>(LVN_ENDLABELEDIT)), 1);
}

TEST_F(GridEditor, ArrowsStayInAClickedEditAndLeaveATypedOne) {
  grid.OnEditCell(1, 1, CPoint(-1, -1), VK_LBUTTON);
  grid_testing::Press(VK_LEFT);
  grid_testing::Press(VK_RIGHT);
  // Left and then Right bring the caret back to the end, so the mark lands behind the text and
  // gives "alpha!" below.
  grid_testing::Type("!");
  EXPECT_TRUE(grid.reports.empty());
  ASSERT_TRUE(grid.GetCell(1, 1)->IsEditing());
  // Ctrl with an arrow always leaves.
  dvr::inject::KeyDown(VK_CONTROL);
  grid_testing::Press(VK_DOWN);
  dvr::inject::KeyUp(VK_CONTROL);
  Pump();
  ASSERT_EQ(grid.reports.size(), 1u);
  EXPECT_EQ(grid.reports[0].key, VK_DOWN);
  EXPECT_EQ(grid.GetItemText(1, 1), "alpha!");
  EXPECT_TRUE(grid.GetModified(1, 1));
  // The grid walked on to the cell below and opened it.
  ASSERT_TRUE(grid.GetCell(2, 1)->IsEditing());
  grid_testing::Press(VK_ESCAPE);
  Pump();
  // The editor opened by the walk reports its own end too, which makes two.
  ASSERT_EQ(grid.reports.size(), 2u);

  // An edit begun by typing replaces the text and leaves on the first Down.
  grid.OnEditCell(2, 2, CPoint(-1, -1), 'q');
  ASSERT_NE(Editor(2, 2), nullptr);
  grid_testing::Press(VK_DOWN);
  Pump();
  ASSERT_EQ(grid.reports.size(), 3u);
  EXPECT_EQ(grid.reports[2].key, VK_DOWN);
  EXPECT_EQ(grid.reports[2].row, 2);
  EXPECT_EQ(grid.GetItemText(2, 2), "q");
  // Ctrl+Down, Escape and the plain Down ended three edits. The editor opened by the last walk is
  // still running and is not counted; the Escape below ends it.
  EXPECT_EQ(host.Count(static_cast<int>(LVN_ENDLABELEDIT)), 3);
  grid_testing::Press(VK_ESCAPE);
}

TEST_F(GridEditor, LongTypingWidensTheEditorUpToTheGridsRightEdge) {
  grid.OnEditCell(3, 2, CPoint(-1, -1), VK_LBUTTON);
  CWnd* editor = Editor(3, 2);
  ASSERT_NE(editor, nullptr);
  // Converted to the grid's client coordinates so that the edges can be compared with its client
  // rectangle.
  auto widthInGrid = [&] {
    CRect r;
    editor->GetWindowRect(r);
    grid.ScreenToClient(r);
    return r;
  };
  const CRect start = widthInGrid();
  EXPECT_EQ(start.Width(), 79);
  grid_testing::Type("abcdefghijklmnop");
  const CRect wider = widthInGrid();
  EXPECT_GT(wider.Width(), start.Width());
  // These 46 characters follow the 16 typed before, more than the room to the right can show, so
  // growth has to stop at the edge.
  grid_testing::Type("qrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz");
  CRect client;
  grid.GetClientRect(client);
  const CRect widest = widthInGrid();
  // Only the right edge may move; the editor stays anchored to its cell.
  EXPECT_EQ(widest.left, start.left);
  EXPECT_EQ(widest.right, client.right);
  grid_testing::Press(VK_RETURN);
  Pump();
  ASSERT_EQ(grid.reports.size(), 1u);
  EXPECT_EQ(grid.reports[0].key, VK_RETURN);
}

TEST_F(GridEditor, AnEndDuringTheEndReportsOnce) {
  grid.endAgainWhileReporting = true;
  grid.OnEditCell(1, 1, CPoint(-1, -1), 'b');
  // Return is neither Tab nor in the range from VK_PRIOR to VK_DOWN, so no further cell opens and
  // the counts below stay at one.
  grid_testing::Press(VK_RETURN);
  Pump();
  grid.EndEditing();  // after the end: nothing left to end
  Pump();
  ASSERT_EQ(grid.reports.size(), 1u);
  EXPECT_EQ(grid.reports[0].key, VK_RETURN);
  EXPECT_EQ(host.Count(static_cast<int>(LVN_ENDLABELEDIT)), 1);

  // The same for the drop-down list.
  MakeCombo(1, 2, CBS_DROPDOWN, "ROOT");
  // EndEditing works on the current cell, so the focus must be here for it to reach this editor.
  // The flag set at the top still holds, so this end is interrupted as well.
  grid.SetFocusCell(1, 2);
  grid.OnEditCell(1, 2, CPoint(-1, -1), VK_LBUTTON);
  grid.EndEditing();
  Pump();
  ASSERT_EQ(grid.reports.size(), 2u);
  EXPECT_EQ(host.Count(static_cast<int>(LVN_ENDLABELEDIT)), 2);
}

TEST_F(GridEditor, DropWidthIsMeasuredAndCappedAt200) {
  auto* cell = MakeCombo(2, 1, CBS_DROPDOWN, "ROOT");
  grid.OnEditCell(2, 1, CPoint(-1, -1), VK_LBUTTON);
  auto* combo = static_cast<CComboBox*>(Editor(2, 1));
  ASSERT_NE(combo, nullptr);
  const int narrow = combo->GetDroppedWidth();
  EXPECT_GT(narrow, 0);
  // ROOT and SUB are short enough to stay under the cap, which shows that the width is measured
  // and not simply fixed at 200.
  EXPECT_LT(narrow, 200);
  grid_testing::Press(VK_ESCAPE);
  Pump();

  CStringArray wide;
  wide.Add("short");
  wide.Add("an option far too long to be shown in a list two hundred pixels wide");
  cell->SetOptions(wide);
  grid.OnEditCell(2, 1, CPoint(-1, -1), VK_LBUTTON);
  // The first editor ended with Escape, so its pointer is stale and the new one must be fetched.
  combo = static_cast<CComboBox*>(Editor(2, 1));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetDroppedWidth(), 200);
  grid_testing::Press(VK_ESCAPE);
}

TEST_F(GridEditor, PickOnlyListEndsOnAPickAndTellsTheParent) {
  MakeCombo(2, 2, CBS_DROPDOWNLIST, "ROOT");
  grid.OnEditCell(2, 2, CPoint(-1, -1), VK_LBUTTON);
  auto* combo = static_cast<CComboBox*>(Editor(2, 2));
  ASSERT_NE(combo, nullptr);
  // Pick clicks into the open list, so the edit must have dropped it already.
  ASSERT_TRUE(combo->GetDroppedState());
  Pick(combo, 1);
  ASSERT_EQ(grid.reports.size(), 1u);
  EXPECT_EQ(grid.reports[0].text, "SUB");
  EXPECT_EQ(grid.GetItemText(2, 2), "SUB");
  EXPECT_FALSE(grid.GetCell(2, 2)->IsEditing());
  const std::vector<int> codes = host.Codes();
  ASSERT_EQ(host.Count(static_cast<int>(LVN_ENDLABELEDIT)), 1);
  // One pick reaches the parent as two messages: the end of the edit and a code 1 that names the
  // picked cell.
  ASSERT_EQ(host.Count(1), 1);
  for (const auto& h : host.heard) {
    if (h.code == 1) {
      EXPECT_EQ(h.row, 2);
      EXPECT_EQ(h.col, 2);
    }
  }
}

TEST_F(GridEditor, DropDownKeepsEditingAfterAPickAndEscapeRestores) {
  MakeCombo(2, 2, CBS_DROPDOWN, "ROOT");
  grid.OnEditCell(2, 2, CPoint(-1, -1), VK_LBUTTON);
  auto* combo = static_cast<CComboBox*>(Editor(2, 2));
  ASSERT_NE(combo, nullptr);
  Pick(combo, 1);
  // In this style a pick only fills the field. No report yet also means that the Escape below
  // accounts for the single one EscapeRestores expects.
  EXPECT_TRUE(grid.reports.empty());
  ASSERT_TRUE(grid.GetCell(2, 2)->IsEditing());
  CString shown;
  combo->GetWindowText(shown);
  EXPECT_EQ(shown, "SUB");
  ASSERT_NO_FATAL_FAILURE(EscapeRestores(2, 2, "ROOT"));
}

TEST_F(GridEditor, OnlyAnEditableComboCellShowsItsButton) {
  // The empty text keeps letters away from the pixel that is tested for white.
  auto* cell = MakeCombo(3, 3, CBS_DROPDOWN, "");
  grid.SetGridLines(GRID_LINES_NONE);
  dvr::testing::Canvas canvas(80, 22, RGB(255, 0, 255));
  CDC* dc = CDC::FromHandle(canvas.dc);
  const CRect rect(0, 0, 79, 21);
  auto buttonShows = [&] {
    // Refilled before each draw, so pixels left by an earlier one cannot pass. With a scroll bar
    // 17 wide, the button is sampled at x = 79 - 8 = 71.
    canvas.Fill(RGB(255, 0, 255));
    EXPECT_TRUE(cell->Draw(dc, 3, 3, rect, TRUE));
    // The button face, right end of the cell; the text area stays white.
    return canvas.At(79 - GetSystemMetrics(SM_CXVSCROLL) / 2, 3) == GetSysColor(COLOR_3DFACE) &&
           canvas.At(10, 10) == RGB(255, 255, 255);
  };
  EXPECT_TRUE(buttonShows());
  grid.SetItemState(3, 3, grid.GetItemState(3, 3) | GCS_READONLY);
  EXPECT_FALSE(buttonShows());
  // The read-only state is taken off again so that the grid-wide switch alone has to hide the
  // button.
  grid.SetItemState(3, 3, grid.GetItemState(3, 3) & ~GCS_READONLY);
  grid.SetEditable(FALSE);
  EXPECT_FALSE(buttonShows());
}

// An auto-sized column gives the text its room beside the drop-down
// button, where Draw puts it; a cell that shows no button needs none.
TEST_F(GridEditor, AutoSizeMakesRoomForTheComboButton) {
  auto* cell = MakeCombo(2, 3, CBS_DROPDOWNLIST, "ROOT");
  CDC* dc = grid.GetDC();
  // Measured with the grid's own device context, to match what auto-sizing should find.
  const int text = cell->GetTextExtent("ROOT", dc).cx;
  grid.ReleaseDC(dc);
  const int button = GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_TRUE(grid.AutoSizeColumn(3, GRID_AUTOSIZE_DATA));
  // Holds only while this cell is the widest one measured in column 3. A text 30 wide and a button
  // 17 wide give 47.
  EXPECT_EQ(grid.GetColumnWidth(3), text + button);
  grid.SetItemState(2, 3, grid.GetItemState(2, 3) | GCS_READONLY);
  ASSERT_TRUE(grid.AutoSizeColumn(3, GRID_AUTOSIZE_DATA));
  EXPECT_EQ(grid.GetColumnWidth(3), text);
  // Made editable again first, so the last check rests on the grid's setting alone.
  grid.SetItemState(2, 3, grid.GetItemState(2, 3) & ~GCS_READONLY);
  grid.SetEditable(FALSE);
  ASSERT_TRUE(grid.AutoSizeColumn(3, GRID_AUTOSIZE_DATA));
  EXPECT_EQ(grid.GetColumnWidth(3), text);
}

}  // namespace
