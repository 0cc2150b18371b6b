// The viewer grid as a whole: its window and OLE, sorting with a stored
// order, new cells and marks, cache hints in virtual mode, and the headings
// of printed pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "viewer/grid/lyskor_grid_test_support.h"

namespace lyskor::testing {
namespace {

using grid_testing::Host;

TEST(ViewerGridWindow, TheClientEdgeTakesEffectAtOnceAndTheDropTargetWaitsForASize) {
  Host host(300, 200);
  CGridCtrl grid(3, 3, 1, 1);
  ASSERT_TRUE(grid.SubclassWindow(host.AddGridWindow(10, 10, 200, 100)));
  EXPECT_TRUE(grid.GetExStyle() & WS_EX_CLIENTEDGE);
  CRect window, client;
  grid.GetWindowRect(window);
  grid.GetClientRect(client);
  const int edge = GetSystemMetrics(SM_CXEDGE);
  EXPECT_EQ(window.Width(), 200);
  // A client edge takes SM_CXEDGE pixels from either side: at 2 pixels, 200 becomes 196.
  EXPECT_EQ(client.Width(), 200 - 2 * edge) << "the frame is there without waiting for a move";
  EXPECT_FALSE(grid.GetDropTarget().IsRegistered());
  // Only the width changes, from 200 to 220; this first size change after attaching is what
  // registers the drop target.
  grid.SetWindowPos(nullptr, 0, 0, 220, 100, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(grid.GetDropTarget().IsRegistered());
  // The leading :: picks the shared grid class; inside this namespace the plain name means the
  // viewer's own class.
  EXPECT_TRUE(grid.IsKindOf(&::CGridCtrl::classCGridCtrl));
  EXPECT_STREQ(grid.GetRuntimeClass()->m_lpszClassName, "lyskor::CGridCtrl");
}

// OLE that the grid began stays for the thread after the grid has gone.
TEST(ViewerGridWindow, TheGridNeverEndsOle) {
  // OLE counts its initializations per thread, so a fresh thread starts at zero whatever other
  // tests have done.
  std::thread([] {
    { CGridCtrl grid; }
    // S_FALSE says that OLE was already running on this thread. The count is now two, the grid's
    // and this one, so two calls of OleUninitialize end it, and the S_OK after them shows that
    // nothing else was holding it.
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    OleUninitialize();
    OleUninitialize();
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    OleUninitialize();
  }).join();
}

// Column 1 of the data rows holds the texts, column 0 a tag that must
// travel with its row.
struct SortGrid {
  // One row more than there are texts, for the heading: three texts give four rows, with the data
  // in rows 1 to 3.
  explicit SortGrid(std::vector<const char*> texts) : grid(static_cast<int>(texts.size()) + 1, 2, 1, 1) {
    for (size_t i = 0; i < texts.size(); ++i) {
      grid.SetItemText(static_cast<int>(i) + 1, 1, texts[i]);
      // The tag is a for the first text, b for the second and so on, which shows after a sort
      // where each row came from.
      grid.SetItemText(static_cast<int>(i) + 1, 0, std::string(1, static_cast<char>('a' + i)).c_str());
    }
  }
  std::string Column(int col) {
    std::string out;
    for (int row = 1; row < grid.GetRowCount(); ++row) out += std::string(grid.GetItemText(row, col)) + " ";
    return out;
  }
  CGridCtrl grid;
};

LPARAM g_seenData = 0;
// Negative, zero or positive as the first text is shorter, equal or longer. It also keeps the data
// value, so the test can see that the sort passes it through.
int ByLength(CGridCellBase* pCell1, CGridCellBase* pCell2, LPARAM data) {
  g_seenData = data;
  return static_cast<int>(std::strlen(pCell1->GetText())) - static_cast<int>(std::strlen(pCell2->GetText()));
}

TEST(ViewerGridSort, NumbersTextsAndAStoredOrder) {
  SortGrid s({"9", "10", "x"});
  EXPECT_TRUE(s.grid.SortItems(&CGridCtrl::pfnCellNumericCompare, 1, TRUE, 0));
  // The x comes before 9, so a text that is no number ranks below both numbers here.
  EXPECT_EQ(s.Column(1), "x 9 10 ");
  EXPECT_EQ(s.Column(0), "c a b ") << "whole rows move";
  EXPECT_TRUE(s.grid.SortItems(1, TRUE));  // no stored order: the texts
  // As texts, 10 comes before 9 because the character 1 sorts before 9.
  EXPECT_EQ(s.Column(1), "10 9 x ");
  EXPECT_TRUE(s.grid.SortItems(1, FALSE));
  EXPECT_EQ(s.Column(1), "x 9 10 ");
  EXPECT_EQ(s.grid.GetSortColumn(), 1);
  EXPECT_FALSE(s.grid.GetSortAscending());

  s.grid.SetCompareFunction(&CGridCtrl::pfnCellNumericCompare);
  EXPECT_TRUE(s.grid.SortItems(1, FALSE, 0));
  // Descending by number. Descending by text gave x 9 10 above, so this result can only come from
  // the stored function.
  EXPECT_EQ(s.Column(1), "10 9 x ");
  EXPECT_TRUE(s.grid.SortItems(&ByLength, 1, TRUE, 77));
  EXPECT_EQ(g_seenData, 77);
  // Only the end is checked: 9 and x are equally long, so this order does not say which of them
  // comes first.
  EXPECT_EQ(s.Column(1).substr(s.Column(1).size() - 3), "10 ");

  EXPECT_FALSE(s.grid.SortItems(2, TRUE)) << "no such column";
  SortGrid one({"5"});
  EXPECT_FALSE(one.grid.SortItems(1, TRUE)) << "one data row";
}

TEST(ViewerGridModel, NewCellsTakeTheDefaultFormatAndHeadingsTakeMarks) {
  CGridCtrl grid(3, 3, 1, 1);
  EXPECT_EQ(grid.GetCell(1, 1)->GetRuntimeClass(), RUNTIME_CLASS(CGridCell));
  // Row 2 gets a format of its own before row 3 is added, so a new row that copied its neighbour
  // would be caught.
  grid.SetItemFormat(2, 1, DT_RIGHT | DT_SINGLELINE);
  ASSERT_TRUE(grid.SetRowCount(4));
  EXPECT_EQ(grid.GetItemFormat(3, 1), grid.GetDefaultCell(FALSE, FALSE)->GetFormat());

  grid.SetModified(FALSE);
  grid.SetModified(TRUE, 0, 1);
  EXPECT_TRUE(grid.GetModified(0, 1)) << "a heading cell is marked";
  EXPECT_TRUE(grid.GetModified());
  // Row and column -1 stand for the whole grid, heading cells included.
  grid.SetModified(FALSE, -1, -1);
  EXPECT_FALSE(grid.GetModified(0, 1));
}

// Every repaint in virtual mode is bracketed by two cache hints.
TEST(ViewerGridVirtual, RepaintsAndCopiesAreBracketedByCacheHints) {
  Host host(420, 240);
  CGridCtrl grid;
  grid.SetVirtualMode(TRUE);
  grid.SetRowCount(30);
  grid.SetColumnCount(4);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  ASSERT_TRUE(grid.SubclassWindow(host.AddGridWindow(10, 10, 300, 150)));
  // The second pass shows that the hints come with each repaint and not just with the first.
  for (int pass = 0; pass < 2; ++pass) {
    host.heard.clear();
    grid.Invalidate();
    // Paints at once, so the hints are recorded without pumping the queue.
    grid.UpdateWindow();
    std::vector<GridCellRange> hints;
    for (const auto& h : host.heard) {
      if (h.code == static_cast<int>(LVN_ODCACHEHINT)) hints.push_back(h.range);
    }
    ASSERT_EQ(hints.size(), 2u) << pass;
    EXPECT_EQ(hints[0].m_nMinRow, 1);
    EXPECT_EQ(hints[0].m_nMinCol, 1);
    // The last row depends on how many rows fit the window, so only a lower bound is checked.
    EXPECT_GT(hints[0].m_nMaxRow, 1);
    // A range of all -1 closes the bracket.
    EXPECT_EQ(hints[1], GridCellRange(-1, -1, -1, -1));
  }

  grid.SetSelectedRange(2, 1, 3, 2);
  host.heard.clear();
  // The caller owns the returned object; it is deleted at once because only the hints matter here.
  delete grid.CopySelection();
  std::vector<GridCellRange> hints;
  for (const auto& h : host.heard) {
    if (h.code == static_cast<int>(LVN_ODCACHEHINT)) hints.push_back(h.range);
  }
  ASSERT_EQ(hints.size(), 2u);
  // A copy announces exactly the selected cells, not the visible ones.
  EXPECT_EQ(hints[0], GridCellRange(2, 1, 3, 2));
  EXPECT_EQ(hints[1], GridCellRange(-1, -1, -1, -1));
}

// A grid too wide for one page runs across pages; each page's headings
// begin with the fixed heading cell, then the page's own columns.
TEST(ViewerGridPrint, EveryPageBeginsItsHeadingsWithTheCorner) {
  Host host(400, 260);
  CGridCtrl grid(3, 4, 1, 1);
  ASSERT_TRUE(grid.SubclassWindow(host.AddGridWindow(10, 10, 300, 180)));
  grid.SetScreenScaledPrinting(TRUE);
  grid.SetColumnWidth(0, 40);
  grid.SetItemText(0, 0, "No");
  for (int col = 1; col <= 3; ++col) {
    // Each data column is as wide as the whole grid window, so the job is expected to put one on
    // each page, three pages in all.
    grid.SetColumnWidth(col, 300);
    grid.SetItemText(0, col, ("head" + std::to_string(col)).c_str());
    grid.SetItemText(1, col, ("cell" + std::to_string(col)).c_str());
  }
  UINT maxPage = 0;
  const auto pages = grid_testing::PrintJob(grid, "across.pdf", &maxPage);
  EXPECT_EQ(maxPage, 3u);
  ASSERT_EQ(pages.size(), 3u);
  for (int page = 0; page < 3; ++page) {
    const auto& texts = pages[page];
    // Gives the place of the first matching text in the page's list, or -1 when it is absent, so
    // comparing two results compares their order on the page.
    auto at = [&](const std::string& text) {
      for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == text) return static_cast<int>(i);
      }
      return -1;
    };
    const std::string own = "head" + std::to_string(page + 1);
    EXPECT_GE(at("No"), 0) << page;
    EXPECT_GT(at(own), at("No")) << page;
    EXPECT_GE(at("cell" + std::to_string(page + 1)), 0) << page;
    // The headings of the other two pages must be missing: page 0 holds head1, but neither head2
    // nor head3.
    for (int col = 1; col <= 3; ++col) {
      if (col != page + 1) EXPECT_EQ(at("head" + std::to_string(col)), -1) << page << " " << col;
    }
  }
}

}  // namespace
}  // namespace lyskor::testing
