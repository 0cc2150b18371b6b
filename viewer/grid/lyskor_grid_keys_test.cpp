// The viewer grid's keyboard: the key table over hidden rows and columns,
// the notifications around each move, the end of scrolling, and the
// characters of an input method.
#include <gtest/gtest.h>

#include "viewer/grid/lyskor_grid_test_support.h"

namespace lyskor::testing {
namespace {

// Records the scroll codes the grid receives.
class ScrollRecordingGrid : public CGridCtrl {
 public:
  // Forty rows are far more than the 160 pixel high control shows, so the scrolling test below has
  // rows to scroll to.
  ScrollRecordingGrid() : CGridCtrl(40, 5, 1, 1) {}
  std::vector<UINT> vertical;

 protected:
  DECLARE_MESSAGE_MAP()
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // The code is noted before the base handler runs, so the list keeps the order of arrival even
    // if that handler sends further scroll messages. The base call must stay, or the grid would
    // record without scrolling.
    vertical.push_back(nSBCode);
    CGridCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
  }
};

// Routes WM_VSCROLL to the override above; messages not listed here go on to the map of CGridCtrl.
BEGIN_MESSAGE_MAP(ScrollRecordingGrid, CGridCtrl)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

class ViewerGridKeys : public ViewerGridTest {
 protected:
  // A size of zero hides row 2 and column 3, which leaves data rows 1, 3, 4 and data columns 1, 2,
  // 4. The target cells in the tests below rest on this.
  void SetUp() override {
    grid.SetRowHeight(2, 0);
    grid.SetColumnWidth(3, 0);
    Pump();
  }
};

TEST_F(ViewerGridKeys, KeysSkipHiddenRowsAndColumnsAndTabWrapsRows) {
  struct Case {
    const char* name;
    GridCellId from;
    BYTE key;
    BYTE held;  // 0, VK_SHIFT or VK_CONTROL
    GridCellId to;
  } cases[] = {
      {"Down over the hidden row", GridCellId(1, 1), VK_DOWN, 0, GridCellId(3, 1)},
      {"Up over the hidden row", GridCellId(3, 2), VK_UP, 0, GridCellId(1, 2)},
      {"Right over the hidden column", GridCellId(1, 2), VK_RIGHT, 0, GridCellId(1, 4)},
      {"Tab over the hidden column", GridCellId(1, 2), VK_TAB, 0, GridCellId(1, 4)},
      {"Tab at the last column", GridCellId(1, 4), VK_TAB, 0, GridCellId(3, 1)},
      {"Shift+Tab at the first column", GridCellId(3, 1), VK_TAB, VK_SHIFT, GridCellId(1, 4)},
      {"Shift+Tab over the hidden column", GridCellId(4, 4), VK_TAB, VK_SHIFT, GridCellId(4, 2)},
      {"Ctrl+End", GridCellId(1, 1), VK_END, VK_CONTROL, GridCellId(4, 4)},
      {"Ctrl+Home", GridCellId(4, 4), VK_HOME, VK_CONTROL, GridCellId(1, 1)},
  };
  for (const Case& c : cases) {
    grid.SetFocusCell(c.from);
    // Emptied after the focus is placed, so that anything the parent heard about the placing is
    // not counted as the key's doing.
    host.heard.clear();
    auto press = [&] { grid_testing::Press(c.key); };
    if (c.held) {
      WithKeyHeld(c.held, press);
    } else {
      press();
    }
    EXPECT_EQ(grid.GetFocusCell(), c.to) << c.name;
    // Both notifications name the cell arrived at, not the one left: Down from (1, 1) gives -100
    // and then -101, each with (3, 1).
    EXPECT_EQ(host.Take(), (std::vector<Heard>{{-100, c.to.row, c.to.col}, {-101, c.to.row, c.to.col}})) << c.name;
    EXPECT_TRUE(grid.IsCellSelected(c.to)) << c.name;
  }

  // The last cell keeps the focus under Tab, and nothing is heard.
  grid.SetFocusCell(4, 4);
  // Row 4 and column 4 are the last, so Tab has no cell to wrap to and the list must stay empty.
  host.heard.clear();
  grid_testing::Press(VK_TAB);
  EXPECT_EQ(grid.GetFocusCell(), GridCellId(4, 4));
  EXPECT_TRUE(host.Take().empty());
}

TEST_F(ViewerGridKeys, DeleteEmptiesEverySelectedCellTheParentLets) {
  grid.SetSelectedRange(1, 1, 1, 2);
  grid_testing::Press(VK_DELETE);
  EXPECT_EQ(grid.GetItemText(1, 1), "");
  EXPECT_EQ(grid.GetItemText(1, 2), "");
  EXPECT_EQ(grid.GetItemText(3, 1), "r3c1");
  EXPECT_TRUE(grid.GetModified(1, 2));
  EXPECT_EQ(host.Take().size(), 4u) << "-105 and -106 for each cell";

  // Row 3 goes through two refusals, first of the start and then of the new text. The first reply
  // is set back to 0 in between, so the second round really reaches the end notification.
  grid.SetSelectedRange(3, 1, 3, 2);
  host.Reply(LVN_BEGINLABELEDIT, -1);
  grid_testing::Press(VK_DELETE);
  EXPECT_EQ(grid.GetItemText(3, 1), "r3c1");
  host.Reply(LVN_BEGINLABELEDIT, 0);
  host.Reply(LVN_ENDLABELEDIT, -1);
  grid_testing::Press(VK_DELETE);
  EXPECT_EQ(grid.GetItemText(3, 2), "r3c2");
  EXPECT_FALSE(grid.GetModified(3, 2));

  // With both replies at 0 again, the read-only grid is the only thing left that can keep the
  // text.
  host.Reply(LVN_ENDLABELEDIT, 0);
  grid.SetEditable(FALSE);
  grid_testing::Press(VK_DELETE);
  EXPECT_EQ(grid.GetItemText(3, 2), "r3c2");
}

// A move that scrolls ends with SB_ENDSCROLL to the bar it moved.
TEST(ViewerGridScroll, AKeyThatScrolledEndsTheScrolling) {
  // Declared first and so destroyed last: the virtual clock outlives the host and the grid.
  dvr::testing::VirtualClock clock;
  ReplyingHost host(420, 240);
  ScrollRecordingGrid grid;
  CFont font;
  grid_testing::AttachForInput(grid, host, font, 360, 160);
  grid.SetFocusCell(5, 1);
  Pump();
  // Drops the codes from attaching and from placing the focus, so that front() below is the key's
  // own first code.
  grid.vertical.clear();
  grid_testing::Press(VK_DOWN);
  ASSERT_EQ(grid.GetFocusCell(), GridCellId(6, 1));
  // Only the first and the last code are fixed; the test leaves room for others in between.
  ASSERT_GE(grid.vertical.size(), 2u);
  EXPECT_EQ(grid.vertical.front(), static_cast<UINT>(SB_LINEDOWN));
  EXPECT_EQ(grid.vertical.back(), static_cast<UINT>(SB_ENDSCROLL));

  grid.vertical.clear();
  grid_testing::Press(VK_RIGHT);  // no scrolling: nothing to end
  EXPECT_TRUE(grid.vertical.empty());
}

TEST_F(ViewerGridKeys, AnInputMethodCharacterStartsAnEditWithIt) {
  // The low byte 0xC3 is the first byte of the text and 0xA9 the second; together they are the
  // UTF-8 form of one accented letter. The message is posted, so the queue must be pumped before
  // the editor can be looked for.
  grid.PostMessage(WM_IME_CHAR, 0xA9C3);  // "\xC3\xA9"
  Pump();
  ASSERT_TRUE(Editor());
  EXPECT_EQ(EditorText(), "\xC3\xA9");
  // Ends the edit, so the two refusals below start with no editor open.
  grid_testing::Press(VK_RETURN);
  EXPECT_EQ(grid.GetItemText(1, 1), "\xC3\xA9");

  WithKeyHeld(VK_CONTROL, [&] {
    grid.PostMessage(WM_IME_CHAR, 0xA9C3);
    Pump();
  });
  EXPECT_FALSE(Editor()) << "not with Ctrl held";
  grid.PostMessage(WM_IME_CHAR, VK_ESCAPE);
  Pump();
  EXPECT_FALSE(Editor()) << "not for Escape";
}

}  // namespace
}  // namespace lyskor::testing
