// Printing a grid to the PDF printer, and the element rows of the
// user-table editor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "setup/controls/grid/grid_cell_combo.h"
#include "setup/controls/grid/grid_test_support.h"

namespace {

using grid_testing::Host;
using grid_testing::PrintJob;
using Pages = std::vector<std::vector<std::string>>;

struct AttachedGrid {
  AttachedGrid(int rows, int cols) : grid(rows, cols, 1, 1) {
    EXPECT_TRUE(grid.SubclassWindow(host.AddGridWindow(10, 10, 300, 180)));
    SetWindowText(host.hwnd(), "Users");
  }
  Host host;
  CGridCtrl grid;
};

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  for (const auto& t : texts) {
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
  EXPECT_EQ(info.GetMaxPage(), 0xFFFFu) << "left untouched";
  AttachedGrid g(3, 3);
  g.grid.OnBeginPrinting(nullptr, &info);
  g.grid.OnBeginPrinting(&printer, nullptr);
  EXPECT_EQ(info.GetMaxPage(), 0xFFFFu);
}

// --- element rows ---

// Column 0 of the rows below the heading, the edited row, and the forms of
// the row before it and of the edited row afterwards.
struct ElementCase {
  std::vector<const char*> kinds;
  int row;
  const char* before;
  const char* edited;
};

// A user-table grid: heading row, then rows whose column 0 holds the
// given kinds, every text cell filled with "t".
struct ElementGrid : AttachedGrid {
  explicit ElementGrid(std::vector<const char*> kinds) : AttachedGrid(static_cast<int>(kinds.size()) + 1, 5) {
    grid.SetFixedColumnCount(0);
    for (size_t i = 0; i < kinds.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      grid.SetItemText(row, 0, kinds[i]);
      for (int col : {1, 2, 4}) grid.SetItemText(row, col, "t");
      grid.SetItemText(row, 3, "?");
    }
  }
  // "e" editable, "r" read-only, "" emptied, for columns 1, 2 and 4, then
  // column 3's text.
  std::string Form(int row) {
    std::string form;
    for (int col : {1, 2, 4}) {
      form += (grid.GetItemState(row, col) & GCS_READONLY) ? "r" : "e";
      form += grid.GetItemText(row, col).IsEmpty() ? "-" : "t";
    }
    return form + " " + std::string(grid.GetItemText(row, 3));
  }
};

// Forms: root text "et r? et TEXT", root table "et r? rt TABLE", sub text
// "r? et et TEXT" (with "-" for emptied cells).
TEST(GridElementRows, UpdateRootRowRewritesTheEditedRowAndTheOneBefore) {
  const ElementCase cases[] = {
      {{"ROOT", "ROOT"}, 2, "etr-et TEXT", "e-r-e- TEXT"},
      {{"SUB", "ROOT"}, 2, "etetet ?", "e-r-e- TEXT"},
      {{"ROOT", "ROOT", "ROOT"}, 2, "etr-et TEXT", "e-r-e- TEXT"},
      {{"ROOT", "ROOT", "SUB"}, 2, "etr-et TEXT", "e-r-r- TABLE"},
      {{"SUB", "ROOT", "ROOT"}, 2, "r-etet TEXT", "e-r-e- TEXT"},
      {{"SUB", "ROOT", "SUB"}, 2, "r-etet TEXT", "e-r-r- TABLE"},
      {{"ROOT", "ROOT", "x"}, 2, "etetet ?", "etetet ?"},
      {{"ROOT", "ROOT"}, 1, "", "etetet ?"},  // below 2, not last
  };
  for (const ElementCase& c : cases) {
    ElementGrid g(c.kinds);
    g.grid.UpdateRootRow(c.row);
    if (*c.before) {
      EXPECT_EQ(g.Form(c.row - 1), c.before) << c.kinds.size() << " rows, row " << c.row;
    }
    EXPECT_EQ(g.Form(c.row), c.edited) << c.kinds.size() << " rows, row " << c.row;
  }
}

TEST(GridElementRows, UpdateChildRowRewritesTheEditedRowAndTheOneBefore) {
  const ElementCase cases[] = {
      {{"ROOT", "SUB"}, 2, "etr-r- TABLE", "r-e-e- TEXT"},
      {{"SUB", "SUB"}, 2, "etetet ?", "r-e-e- TEXT"},
      {{"ROOT", "SUB", "ROOT"}, 2, "etr-r- TABLE", "r-e-e- TEXT"},
      {{"ROOT", "SUB", "SUB"}, 2, "etr-r- TABLE", "r-e-e- TEXT"},
      {{"SUB", "SUB", "ROOT"}, 2, "etetet ?", "r-e-e- TEXT"},
      {{"SUB", "SUB", "SUB"}, 2, "r-ete- TEXT", "r-e-e- TEXT"},
      {{"x", "SUB", "SUB"}, 2, "etetet ?", "etetet ?"},
  };
  for (const ElementCase& c : cases) {
    ElementGrid g(c.kinds);
    g.grid.UpdateChildRow(c.row);
    EXPECT_EQ(g.Form(c.row - 1), c.before) << c.kinds.size() << " rows, row " << c.row;
    EXPECT_EQ(g.Form(c.row), c.edited) << c.kinds.size() << " rows, row " << c.row;
  }
}

TEST(GridElementRows, AppendedRowsStartAsRootTextWithANodeKindCombo) {
  AttachedGrid g(1, 5);
  g.grid.SetFixedColumnCount(0);
  ASSERT_TRUE(g.grid.AppendElementRow());
  ASSERT_TRUE(g.grid.AppendElementRow());
  EXPECT_EQ(g.grid.GetRowCount(), 3);
  EXPECT_EQ(g.grid.GetItemText(1, 0), "ROOT");
  EXPECT_FALSE(g.grid.GetCell(1, 0)->IsKindOf(RUNTIME_CLASS(CGridCellCombo))) << "the first row stays plain";
  auto* pCombo = static_cast<CGridCellCombo*>(g.grid.GetCell(2, 0));
  ASSERT_TRUE(pCombo->IsKindOf(RUNTIME_CLASS(CGridCellCombo)));
  EXPECT_EQ(pCombo->GetText(), CString("ROOT"));
  EXPECT_EQ(pCombo->GetStyle(), static_cast<DWORD>(CBS_DROPDOWNLIST));
  ASSERT_EQ(pCombo->GetOptions().GetSize(), 2);
  EXPECT_EQ(pCombo->GetOptions()[1], "SUB");
  for (int row : {1, 2}) {
    EXPECT_EQ(g.grid.GetItemText(row, 3), "TEXT");
    EXPECT_TRUE(g.grid.GetItemState(row, 2) & GCS_READONLY);
    EXPECT_TRUE(g.grid.GetItemState(row, 3) & GCS_READONLY);
    EXPECT_FALSE(g.grid.GetItemState(row, 1) & GCS_READONLY);
  }
  CGridCtrl windowless(1, 5);
  EXPECT_FALSE(windowless.AppendElementRow());
}

}  // namespace
