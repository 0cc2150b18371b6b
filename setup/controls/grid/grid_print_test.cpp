// Printing a grid to the PDF printer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "setup/controls/grid/grid_test_support.h"

namespace {
namespace grid_print_test_local {

using grid_testing::Host;
using grid_testing::PrintJob;
using Pages = std::vector<std::vector<std::string>>;

// Prints grids through PrintJob and compares the texts found on each page. AttachedGrid puts a
// grid on a window inside a titled host, Holds looks for a text among those of a page, and the
// sizes are chosen so that the page breaks are known in advance. The last test calls
// OnBeginPrinting directly, leaving out the window, the device context or the print info in turn.
struct AttachedGrid {
  AttachedGrid(int rows, int cols) : grid(rows, cols, 1, 1) {
    EXPECT_TRUE(grid.SubclassWindow(host.AddGridWindow(10, 10, 300, 180)));
    SetWindowText(host.hwnd(), "Users");
  }
  // Declared before grid, so it is built first and destroyed last: the grid's window lives inside
  // the host.
  Host host;
  CGridCtrl grid;
};

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  for (const auto& t : texts) {
    // The whole text must match, or row1 would also be found on the page that holds row10.
    if (t == text) return true;
  }
  return false;
}

// Ten data rows of 120 units under a 20-unit heading: whatever the print
// font's size, four rows fit a page's data band and five do not.
TEST(GridPrint, RowsFlowOverPagesWithHeadingsAndPageFooters) {
  AttachedGrid g(11, 3);
  g.grid.SetColumnWidth(0, 40);
  g.grid.SetColumnWidth(1, 180);
  g.grid.SetColumnWidth(2, 180);
  g.grid.SetRowHeight(0, 20);
  g.grid.SetItemText(0, 1, "Name");
  for (int row = 1; row <= 10; ++row) {
    g.grid.SetRowHeight(row, 120);
    g.grid.SetItemText(row, 1, ("row" + std::to_string(row)).c_str());
  }
  UINT maxPage = 0;
  const Pages pages = PrintJob(g.grid, "rows.pdf", &maxPage);
  EXPECT_EQ(maxPage, 3u);
  ASSERT_EQ(pages.size(), 3u);
  for (int page = 0; page < 3; ++page) {
    const auto& texts = pages[page];
    EXPECT_TRUE(Holds(texts, "Page " + std::to_string(page + 1) + " of 3")) << page;
    EXPECT_TRUE(Holds(texts, "Users")) << page << ": the header names the window";
    EXPECT_TRUE(Holds(texts, "Name")) << page << ": every page repeats the headings";
    for (int row = 1; row <= 10; ++row) {
      // Four rows go on a page: row 5 gives (5 - 1) / 4 = 1, the second page, and rows 9 and 10
      // fall on the third. The equality also checks that no row shows on another page.
      EXPECT_EQ(Holds(texts, "row" + std::to_string(row)), (row - 1) / 4 == page) << "row " << row;
    }
  }
}

// Screen-scaled printing keeps the screen's proportions, so wide columns
// run over pages across; each page carries its own block's headings.
TEST(GridPrint, ScreenScaledColumnsRunAcrossPages) {
  AttachedGrid g(3, 4);
  g.grid.SetScreenScaledPrinting(TRUE);
  g.grid.SetColumnWidth(0, 40);
  for (int col = 1; col <= 3; ++col) {
    g.grid.SetColumnWidth(col, 300);
    g.grid.SetItemText(0, col, ("head" + std::to_string(col)).c_str());
    g.grid.SetItemText(1, col, ("cell" + std::to_string(col)).c_str());
  }
  UINT maxPage = 0;
  const Pages pages = PrintJob(g.grid, "across.pdf", &maxPage);
  ASSERT_EQ(maxPage, 3u);
  ASSERT_EQ(pages.size(), 3u);
  for (int page = 0; page < 3; ++page) {
    for (int col = 1; col <= 3; ++col) {
      // At 300 units one data column fits across and a second does not, so page index 0 holds
      // column 1 alone.
      EXPECT_EQ(Holds(pages[page], "head" + std::to_string(col)), col == page + 1) << page << " " << col;
      EXPECT_EQ(Holds(pages[page], "cell" + std::to_string(col)), col == page + 1) << page << " " << col;
    }
  }
}

TEST(GridPrint, NeedsAWindowAPrinterAndPrintInfo) {
  CGridCtrl windowless(3, 3);
  CPrintInfo info;
  CDC printer;
  ASSERT_TRUE(printer.CreateDC("WINSPOOL", "PDF", (std::string(std::getenv("DVR_ROOT")) + "/none.pdf").c_str(),
                               nullptr));
  windowless.OnBeginPrinting(&printer, &info);
  // 0xFFFF is the limit that a new CPrintInfo starts with.
  EXPECT_EQ(info.GetMaxPage(), 0xFFFFu) << "left untouched";
  AttachedGrid g(3, 3);
  g.grid.OnBeginPrinting(nullptr, &info);
  g.grid.OnBeginPrinting(&printer, nullptr);
  EXPECT_EQ(info.GetMaxPage(), 0xFFFFu);
}

// --- element rows ---

}  // namespace grid_print_test_local
}  // namespace
