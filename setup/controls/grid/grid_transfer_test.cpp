// Text leaving and entering the grid: copy, cut, paste, the edit
// commands, drag and drop between grids; sorting and automatic sizing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/display/input_injection.h"
#include "setup/controls/grid/grid_test_support.h"

namespace {
namespace grid_transfer_test_local {

using grid_testing::Host;
using grid_testing::Pump;
namespace inject = dvr::inject;

// A grid attached to a custom control of a host, as a dialog attaches it.
struct AttachedGrid {
  // With no pHost the grid gets a host window of its own; passing one lets several grids share a
  // parent, told apart by their x. The defaults make 4 columns of 40 and 4 rows of 20, 160 by 80
  // in a window of 180 by 150, so the tests can point at a cell without scrolling.
  explicit AttachedGrid(int rows = 4, int cols = 4, Host* pHost = nullptr, int x = 10)
      : ownHost(pHost ? nullptr : std::make_unique<Host>()), host(pHost ? pHost : ownHost.get()), grid(rows, cols, 1, 1) {
    EXPECT_TRUE(grid.SubclassWindow(host->AddGridWindow(x, 10, 180, 150, 1000 + x)));
    for (int col = 0; col < cols; ++col) grid.SetColumnWidth(col, 40);
    for (int row = 0; row < rows; ++row) grid.SetRowHeight(row, 20);
    // Forgets what the set-up above made the host hear, so later counts start from zero. In a
    // shared host this also clears what earlier grids reported.
    host->heard.clear();
  }
  // Fills the data cells row by row from `texts`.
  void Fill(const char* texts) {
    // Runs on across rows and stops at the terminator: "abc" in a grid of 4 by 4 fills row 1 and
    // leaves the other rows untouched.
    int i = 0;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
      for (int col = 1; col < grid.GetColumnCount() && texts[i]; ++col, ++i) {
        grid.SetItemText(row, col, std::string(1, texts[i]).c_str());
      }
    }
  }
  // Adds the bit to the present state, so a read-only or other flag on the cell survives.
  void Select(int row, int col) { grid.SetItemState(row, col, grid.GetItemState(row, col) | GCS_SELECTED); }
  CString Text(int row, int col) { return grid.GetItemText(row, col); }

  // The order of these three members matters: host is initialised from ownHost, and destruction in
  // reverse takes down the grid before the window that holds it.
  std::unique_ptr<Host> ownHost;  // none when the grid lives in a shared host
  Host* host;
  CGridCtrl grid;
};

// Takes ownership of pSource and deletes it on return; the text is copied out first. The bracketed
// answers keep a missing source apart from one without text, so a failed comparison shows which it
// was.
std::string SourceText(COleDataSource* pSource) {
  if (!pSource) return "<none>";
  std::unique_ptr<COleDataSource> owned(pSource);
  auto it = pSource->Formats().find(CF_TEXT);
  return it == pSource->Formats().end() ? "<no text>" : it->second;
}

// Stores the terminating zero as well, since CF_TEXT readers find the end of the text by it. The
// block passes to the data source and the source to the clipboard, so neither is freed here.
void PutOnClipboard(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  auto* pSource = new COleDataSource;
  pSource->CacheGlobalData(CF_TEXT, block);
  pSource->SetClipboard();
}

// Pastes with (row, col) as the first target cell. The clipboard is filled before the data object
// attaches, because attaching picks up what is there at that moment.
BOOL PasteText(CGridCtrl& grid, int row, int col, const std::string& text) {
  PutOnClipboard(text);
  COleDataObject clipboard;
  clipboard.AttachClipboard();
  return grid.PasteClipboardText(GridCellId(row, col), &clipboard);
}

TEST(GridCopy, GivesTabsLineFeedsAndOneZeroByte) {
  AttachedGrid g(3, 3);
  g.Fill("abcd");
  g.grid.SetSelectedRange(1, 1, 2, 2);
  // The length is spelled out because a string built from the literal alone would end before the
  // zero: a, tab, b, line feed, c, tab, d and the zero make 8 bytes.
  EXPECT_EQ(SourceText(g.grid.CopySelection()), std::string("a\tb\nc\td\0", 8));

  // Unselected cells inside the range keep their place as empty texts.
  AttachedGrid wide(3, 4);
  // Row 1 becomes a, b, e and row 2 becomes f, c, d. Selecting the two opposite corners makes the
  // copied range span all six cells, four of them unselected.
  wide.Fill("abefcd");
  wide.Select(1, 1);
  wide.Select(2, 3);
  EXPECT_EQ(SourceText(wide.grid.CopySelection()), std::string("a\t\t\n\t\td\0", 8));
  // A hidden column is left out, tab and all.
  wide.grid.SetSelectedRange(1, 1, 2, 3);
  // Width 0 is what makes a column hidden.
  wide.grid.SetColumnWidth(2, 0);
  EXPECT_EQ(SourceText(wide.grid.CopySelection()), std::string("a\te\nf\td\0", 8));

  wide.grid.ResetSelectedRange();
  EXPECT_EQ(wide.grid.CopySelection(), nullptr);
}

TEST(GridPaste, SplitsTrimsAndSkipsHiddenAndReadOnlyCells) {
  struct Case {
    const char* name;
    std::string text;
    // Grid indexes, with -1 for none; readOnlyCol marks a single cell, the one in row 1.
    int hideCol, hideRow, readOnlyCol;
    const char* expected[3][3];  // rows 1..3, columns 1..3 afterwards
  };
  // Hidden and read-only cells differ: a hidden column uses up no text, so y lands in column 3,
  // while a read-only cell swallows its y and z still goes to column 3. An empty line does count
  // as a row and empties the first cell there.
  const Case cases[] = {
      {"comma", "x,y", -1, -1, -1, {{"x", "y", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}},
      {"blanks", " z ", -1, -1, -1, {{"z", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}},
      {"lines and tabs", "1\t2\n3", -1, -1, -1, {{"1", "2", "c"}, {"3", "e", "f"}, {"g", "h", "i"}}},
      {"empty line", "1\n\n3", -1, -1, -1, {{"1", "b", "c"}, {"", "e", "f"}, {"3", "h", "i"}}},
      {"hidden column", "x,y", 2, -1, -1, {{"x", "b", "y"}, {"d", "e", "f"}, {"g", "h", "i"}}},
      {"hidden row", "1\n3", -1, 2, -1, {{"1", "b", "c"}, {"d", "e", "f"}, {"3", "h", "i"}}},
      {"read-only cell inside", "x,y,z", -1, -1, 2, {{"x", "b", "z"}, {"d", "e", "f"}, {"g", "h", "i"}}},
  };
  for (const Case& c : cases) {
    AttachedGrid g(4, 4);
    g.Fill("abcdefghi");
    if (c.hideCol > 0) g.grid.SetColumnWidth(c.hideCol, 0);
    if (c.hideRow > 0) g.grid.SetRowHeight(c.hideRow, 0);
    if (c.readOnlyCol > 0) g.grid.SetItemState(1, c.readOnlyCol, g.grid.GetItemState(1, c.readOnlyCol) | GCS_READONLY);
    g.Select(1, 1);
    EXPECT_TRUE(PasteText(g.grid, 1, 1, c.text)) << c.name;
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) EXPECT_EQ(g.Text(row + 1, col + 1), c.expected[row][col]) << c.name;
    }
    EXPECT_FALSE(g.grid.IsCellSelected(1, 1)) << c.name << ": a pasted cell loses its selection";
    EXPECT_TRUE(g.grid.GetModified(1, 1)) << c.name;
    // Every begin of an edit must be matched by an end, as for typing in place. The next check
    // demands at least one, or zero on both sides would pass.
    EXPECT_EQ(g.host->Count(LVN_BEGINLABELEDIT), g.host->Count(LVN_ENDLABELEDIT)) << c.name;
    EXPECT_GE(g.host->Count(LVN_BEGINLABELEDIT), 1) << c.name;
  }
  // A read-only or fixed target takes nothing.
  AttachedGrid g(4, 4);
  g.Fill("abc");
  g.grid.SetItemState(1, 1, g.grid.GetItemState(1, 1) | GCS_READONLY);
  // A read-only cell as the starting target refuses the whole paste, so y does not reach the
  // writable cell beside it either.
  EXPECT_FALSE(PasteText(g.grid, 1, 1, "x,y"));
  EXPECT_EQ(g.Text(1, 2), "b");
  g.grid.SetEditable(FALSE);
  EXPECT_FALSE(PasteText(g.grid, 1, 2, "x"));
  EXPECT_EQ(g.Text(1, 2), "b");
}

TEST(GridEditCommands, CutCopyPasteThroughTheClipboardAndTheirCommandUI) {
  AttachedGrid g(4, 4);
  g.Fill("abcdef");
  g.grid.SetItemState(1, 2, g.grid.GetItemState(1, 2) | GCS_READONLY);
  CCmdUI ui;
  g.grid.OnUpdateEditCopy(&ui);
  EXPECT_FALSE(ui.m_bEnabled) << "nothing selected";

  g.grid.SetSelectedRange(1, 1, 1, 3);
  g.grid.OnUpdateEditCut(&ui);
  EXPECT_TRUE(ui.m_bEnabled);
  // Cut copies the whole range but clears just the writable cells: the clipboard gets a, b and c,
  // while b stays in the grid. The paste further down shows all three arriving.
  g.grid.OnEditCut();
  EXPECT_EQ(g.Text(1, 1), "");
  EXPECT_EQ(g.Text(1, 2), "b") << "a read-only cell is not cut";
  EXPECT_EQ(g.Text(1, 3), "");

  g.grid.OnUpdateEditPaste(&ui);
  EXPECT_FALSE(ui.m_bEnabled) << "no focus cell";
  // The focus cell is where a pasted block starts, so without one the paste command stays
  // disabled.
  g.grid.SetFocusCell(2, 1);
  g.grid.OnUpdateEditPaste(&ui);
  EXPECT_TRUE(ui.m_bEnabled);
  g.grid.OnEditPaste();
  EXPECT_EQ(g.Text(2, 1), "a");
  EXPECT_EQ(g.Text(2, 2), "b");
  EXPECT_EQ(g.Text(2, 3), "c");

  g.grid.SetEditable(FALSE);
  g.grid.OnUpdateEditCut(&ui);
  EXPECT_FALSE(ui.m_bEnabled);
  g.grid.SetSelectedRange(2, 1, 2, 1);
  g.grid.OnEditCopy();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  g.grid.OnEditCut();
  EXPECT_EQ(g.Text(2, 1), "a") << "a grid that is not editable cuts nothing";
}

TEST(GridDrop, HighlightsTheEditableDataCellUnderThePointer) {
  AttachedGrid g(4, 4);
  g.grid.EnableDragAndDrop(TRUE);
  g.grid.SetItemState(2, 3, g.grid.GetItemState(2, 3) | GCS_READONLY);
  // The text carries its terminating zero, as CF_TEXT does; the picture stands for data the grid
  // cannot take.
  dvr::dnd::Formats text{{CF_TEXT, std::string("x\0", 2)}}, picture{{CF_BITMAP, "bits"}};
  COleDataObject data, other;
  data.AttachFormats(&text);
  other.AttachFormats(&picture);
  // Drag positions are given in the grid's client coordinates, the same ones GetCellRect answers
  // in.
  auto centre = [&](int row, int col) {
    CRect rect;
    g.grid.GetCellRect(row, col, rect);
    return rect.CenterPoint();
  };
  auto lit = [&](int row, int col) { return (g.grid.GetItemState(row, col) & GCS_DROPHILITED) != 0; };

  EXPECT_EQ(g.grid.OnDragEnter(&data, MK_LBUTTON, centre(1, 1)), DROPEFFECT_MOVE);
  EXPECT_TRUE(lit(1, 1));
  // Ctrl turns the move into a copy. Moving on must also take the highlight off the cell left
  // behind, so one cell at most stays lit.
  EXPECT_EQ(g.grid.OnDragOver(&data, MK_LBUTTON | MK_CONTROL, centre(2, 2)), DROPEFFECT_COPY);
  EXPECT_FALSE(lit(1, 1));
  EXPECT_TRUE(lit(2, 2));
  EXPECT_EQ(g.grid.OnDragOver(&data, MK_LBUTTON, centre(2, 3)), DROPEFFECT_NONE) << "read-only";
  EXPECT_EQ(g.grid.OnDragOver(&data, MK_LBUTTON, centre(0, 2)), DROPEFFECT_NONE) << "a heading";
  EXPECT_FALSE(lit(2, 2));
  EXPECT_EQ(g.grid.GetDropCell(), GridCellId(-1, -1));
  EXPECT_EQ(g.grid.OnDragOver(&other, MK_LBUTTON, centre(1, 1)), DROPEFFECT_NONE) << "no text";

  // Out and back onto the same cell: the highlight comes back.
  g.grid.OnDragOver(&data, MK_LBUTTON, centre(3, 1));
  // Leaving must forget the drop cell as well as unlight it; a grid that still remembered (3, 1)
  // could take the re-entry for no change and leave it dark.
  g.grid.OnDragLeave();
  EXPECT_FALSE(lit(3, 1));
  g.grid.OnDragEnter(&data, MK_LBUTTON, centre(3, 1));
  EXPECT_TRUE(lit(3, 1));
  EXPECT_TRUE(g.grid.OnDrop(&data, DROPEFFECT_MOVE, centre(3, 1)));
  EXPECT_FALSE(lit(3, 1));
  EXPECT_EQ(g.Text(3, 1), "x");

  g.grid.EnableDragAndDrop(FALSE);
  EXPECT_EQ(g.grid.OnDragEnter(&data, MK_LBUTTON, centre(1, 1)), DROPEFFECT_NONE);
  EXPECT_FALSE(g.grid.OnDrop(&data, DROPEFFECT_MOVE, centre(3, 1)));
}

TEST(GridDrag, AMoveAcceptedByAnotherGridEmptiesTheSourceCells) {
  Host host(420, 200);
  // The source spans x 10 to 190 and the target 220 to 400, so they do not overlap in the 420 wide
  // host.
  AttachedGrid source(3, 3, &host, 10), target(3, 3, &host, 220);
  source.Fill("ab");
  source.grid.EnableDragAndDrop(TRUE);
  target.grid.EnableDragAndDrop(TRUE);
  source.grid.SetSelectedRange(1, 1, 1, 2);
  // Injected input takes screen positions, hence the conversion from client coordinates.
  auto onScreen = [](CGridCtrl& grid, int row, int col) {
    CRect rect;
    grid.GetCellRect(row, col, rect);
    CPoint point = rect.CenterPoint();
    grid.ClientToScreen(&point);
    return point;
  };
  const CPoint from = onScreen(source.grid, 1, 1), to = onScreen(target.grid, 2, 1);
  // The press is pumped through first, so the grid has handled it before the drag begins. The
  // moves and the release are then queued ahead of OnBeginDrag, whose loop holds this thread until
  // it reads the release; injected afterwards, they would come too late.
  inject::ButtonDown(from.x, from.y);
  Pump();
  // The drag loop reads these as the person moves and lets go.
  inject::MoveTo(from.x + 20, from.y);
  inject::MoveTo(to.x - 5, to.y);
  inject::MoveTo(to.x, to.y);
  inject::ButtonUp(to.x, to.y);
  source.grid.OnBeginDrag();
  Pump();
  EXPECT_EQ(target.Text(2, 1), "a");
  EXPECT_EQ(target.Text(2, 2), "b");
  // No Ctrl was held, so the drop is a move and the source clears the cells it gave away.
  EXPECT_EQ(source.Text(1, 1), "");
  EXPECT_EQ(source.Text(1, 2), "");
  EXPECT_EQ(host.Count(LVN_BEGINDRAG), 1);
  EXPECT_FALSE(target.grid.GetItemState(2, 1) & GCS_DROPHILITED);
}

TEST(GridDrag, TheDragImageIsThePictureOfTheFocusCell) {
  AttachedGrid g(3, 3);
  g.grid.SetColumnWidth(1, 60);
  CPoint hotSpot;
  EXPECT_EQ(g.grid.CreateDragImage(&hotSpot), nullptr) << "no focus cell";
  g.grid.SetItemText(1, 1, "cam");
  g.grid.SetFocusCell(1, 1);
  // The caller owns the returned image list.
  std::unique_ptr<CImageList> image(g.grid.CreateDragImage(&hotSpot));
  ASSERT_NE(image, nullptr);
  CRect cell;
  g.grid.GetCellRect(1, 1, cell);
  // The hot spot is the cell's bottom right corner. GetCellRect leaves out the last pixel each
  // way, so a column of 60 and a row of 20 give (59, 19).
  EXPECT_EQ(hotSpot, CPoint(cell.Width(), cell.Height()));
  EXPECT_EQ(image->GetImageCount(), 1);
  IMAGEINFO info{};
  ASSERT_TRUE(image->GetImageInfo(0, &info));
  EXPECT_EQ(CRect(info.rcImage).Size(), cell.Size());
}

TEST(GridSort, WholeRowsInByteOrderBothWays) {
  AttachedGrid g(4, 3);
  // Byte order puts capitals first: B is 0x42, a is 0x61, b is 0x62. Ignoring case would put a
  // first. Column 2 and the height record the row each key started in.
  const char* keys[] = {"b", "B", "a"};
  for (int row = 1; row <= 3; ++row) {
    g.grid.SetItemText(row, 1, keys[row - 1]);
    g.grid.SetItemText(row, 2, std::to_string(row).c_str());
    g.grid.SetRowHeight(row, 20 + row);
  }
  // Set so that the sort has something to drop: afterwards the same addresses would name other
  // contents.
  g.grid.SetSelectedRange(1, 1, 2, 2);
  g.grid.SetFocusCell(1, 1);
  ASSERT_TRUE(g.grid.SortItems(1, TRUE));
  EXPECT_EQ(g.grid.GetSortColumn(), 1);
  EXPECT_EQ(g.grid.GetSelectedCount(), 0);
  EXPECT_EQ(g.grid.GetFocusCell(), GridCellId(-1, -1));
  const char* ascending[][3] = {{"B", "2", "22"}, {"a", "3", "23"}, {"b", "1", "21"}};
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(g.Text(row, 1), ascending[row - 1][0]) << row;
    EXPECT_EQ(g.Text(row, 2), ascending[row - 1][1]) << row << ": the row travels whole";
    EXPECT_EQ(std::to_string(g.grid.GetRowHeight(row)), ascending[row - 1][2]) << row << ": with its height";
  }
  ASSERT_TRUE(g.grid.SortItems(1, FALSE));
  EXPECT_FALSE(g.grid.GetSortAscending());
  const char* descending[] = {"b", "a", "B"};
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(g.Text(row, 1), descending[row - 1]) << row;
  // A sorted grid stays usable: cells know their new places.
  g.grid.SetSelectedRange(1, 1, 1, 2);
  EXPECT_EQ(SourceText(g.grid.CopySelection()), std::string("b\t1\0", 4));

  // Columns run from 0 to 2, so 3 is the first invalid index.
  EXPECT_FALSE(g.grid.SortItems(3, TRUE));
  EXPECT_EQ(g.Text(1, 1), "b") << "an invalid column moves nothing";
}

TEST(GridAutoSize, FitsTextsAndLeavesHiddenColumnsHidden) {
  AttachedGrid g(3, 3);
  g.grid.SetItemText(1, 1, "W");
  g.grid.SetItemText(2, 1, "WWWWWWWWWWWWWWWW");
  g.grid.SetItemText(1, 2, "W");
  ASSERT_TRUE(g.grid.AutoSizeColumn(1));
  ASSERT_TRUE(g.grid.AutoSizeColumn(2));
  // Sixteen letters against one; the factor of 3 leaves ample room for margins that do not grow
  // with the text.
  EXPECT_GT(g.grid.GetColumnWidth(1), g.grid.GetColumnWidth(2) * 3);
  CDC* pDC = g.grid.GetDC();
  // The column takes exactly the extent of its widest cell, here row 2.
  EXPECT_EQ(g.grid.GetColumnWidth(1), static_cast<int>(g.grid.GetCell(2, 1)->GetCellExtent(pDC).cx));
  g.grid.ReleaseDC(pDC);

  g.grid.SetColumnWidth(2, 0);
  EXPECT_FALSE(g.grid.AutoSizeColumn(2));
  EXPECT_EQ(g.grid.GetColumnWidth(2), 0);
  g.grid.SetRowHeight(2, 0);
  EXPECT_FALSE(g.grid.AutoSizeRow(2));
  g.grid.AutoSize();
  EXPECT_EQ(g.grid.GetColumnWidth(2), 0) << "AutoSize too keeps it hidden";
  EXPECT_EQ(g.grid.GetRowHeight(2), 0);
  EXPECT_GT(g.grid.GetRowHeight(1), 1);

  // Never attached to a window, so there is no device context to measure text with.
  CGridCtrl windowless(2, 2);
  EXPECT_FALSE(windowless.AutoSizeColumn(1)) << "no window DC";
}

}  // namespace grid_transfer_test_local
}  // namespace
