// The user-table editor's element rows: a new row's cells, and the forms
// the edited row and the one before it take when a row becomes a root or a
// sub.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "setup/controls/grid/grid_cell_combo.h"
#include "setup/controls/grid/grid_test_support.h"
#include "setup/pos/element_grid.h"

namespace corvane::pos::testing {
namespace {

using grid_testing::Host;

struct AttachedGrid {
  AttachedGrid(int rows, int cols) : grid(rows, cols, 1, 1) {
    EXPECT_TRUE(grid.SubclassWindow(host.AddGridWindow(10, 10, 300, 180)));
  }
  Host host;
  CElementGrid grid;
};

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

// Runs `update` on each case's edited row and checks the forms; a case
// without a `before` form leaves the row before it unchecked.
template <std::size_t N, typename Update>
void ExpectForms(const ElementCase (&cases)[N], Update update) {
  for (const ElementCase& c : cases) {
    ElementGrid g(c.kinds);
    update(g.grid, c.row);
    if (*c.before) {
      EXPECT_EQ(g.Form(c.row - 1), c.before) << c.kinds.size() << " rows, row " << c.row;
    }
    EXPECT_EQ(g.Form(c.row), c.edited) << c.kinds.size() << " rows, row " << c.row;
  }
}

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
  ExpectForms(cases, [](CElementGrid& grid, int row) { grid.UpdateRootRow(row); });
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
  ExpectForms(cases, [](CElementGrid& grid, int row) { grid.UpdateChildRow(row); });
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
  CElementGrid windowless(1, 5);
  EXPECT_FALSE(windowless.AppendElementRow());
}

}  // namespace
}  // namespace corvane::pos::testing
