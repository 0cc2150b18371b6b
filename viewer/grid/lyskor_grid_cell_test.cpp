// The viewer's cells: extents, copying and resetting, drawing with the
// margin on four sides, and how the in-place editor takes the character
// that opened it.
#include <gtest/gtest.h>

#include "platform/gdi/test_canvas.h"
#include "viewer/grid/grid_cell_combo.h"
#include "viewer/grid/lyskor_grid_test_support.h"

namespace lyskor::testing {
namespace {

using grid_testing::TestFont;

using grid_testing::AddImage;

// A grid whose cells (1, 1) and (0, 1) hold "abc" in the test font with a
// margin of 3, and a canvas to measure and draw on.
class ViewerCells : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 1, 1));
    AddImage(images, RGB(255, 0, 0));
    grid.SetImageList(&images);
    grid.SetGridLines(GRID_LINES_NONE);
    for (CGridCellBase* cell : {grid.GetCell(1, 1), grid.GetCell(0, 1)}) {
      cell->SetFont(&lf);
      cell->SetMargin(3);
      cell->SetFormat(DT_SINGLELINE | DT_LEFT);
      cell->SetText("abc");
    }
    // The same LOGFONT as the cells', so that text holds the bare size of "abc", to which the
    // tests add margins and room by hand. The old font goes back in so that the cells have to
    // select theirs themselves.
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    text = dc->GetTextExtent("abc");
    dc->SelectObject(old);
  }
  // Members are destroyed in reverse order, the image list before the grid, so the grid has to let
  // go of the list first.
  void TearDown() override { grid.SetImageList(nullptr); }

  // One fixed row and one fixed column of two each: (1, 1) is the single data cell, and (0, 1) is
  // a heading cell.
  CGridCtrl grid{2, 2, 1, 1};
  CImageList images;
  LOGFONT lf = TestFont(-12);
  CFont font;
  dvr::testing::Canvas canvas{80, 40, RGB(255, 255, 255)};
  CDC* dc = CDC::FromHandle(canvas.dc);
  CSize text;
};

TEST_F(ViewerCells, ExtentsCountTheMarginOnceAndLeaveRoomForThePicture) {
  CGridCellBase* data = grid.GetCell(1, 1);
  CGridCellBase* fixed = grid.GetCell(0, 1);
  EXPECT_EQ(data->GetTextExtent("abc", dc), CSize(text.cx + 6, text.cy + 6));
  EXPECT_EQ(data->GetCellExtent(dc), CSize(text.cx + 7, text.cy + 7));
  EXPECT_EQ(fixed->GetCellExtent(dc), CSize(text.cx + 8, text.cy + 8)) << "a fixed cell: one more";

  data->SetImage(0);
  fixed->SetImage(0);
  const CSize withImage = data->GetCellExtent(dc);
  // Across: 6 for two margins, 1, the picture's 16 and a gap of 3, as there is text beside it.
  // Down: the taller of the text with its margins and the picture with its own (22), plus 1.
  EXPECT_EQ(withImage, CSize(text.cx + 6 + 1 + 16 + 3, std::max<LONG>(text.cy + 6, 16 + 6) + 1));
  EXPECT_EQ(fixed->GetCellExtent(dc), CSize(withImage.cx + 1, withImage.cy + 1));

  // No text to measure: the default cell's size.
  CGridDefaultCell* pDefault = grid.GetDefaultCell(FALSE, FALSE);
  EXPECT_EQ(data->GetTextExtent(nullptr, dc), CSize(pDefault->GetWidth(), pDefault->GetHeight()));

  // The width checked next still includes text and picture, so the test also relies on the change
  // of type carrying the cell's contents over.
  ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellCombo)));
  const CSize combo = grid.GetCell(1, 1)->GetCellExtent(dc);
  EXPECT_EQ(combo.cx, withImage.cx + GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(combo.cy, std::max<LONG>(withImage.cy, GetSystemMetrics(SM_CYHSCROLL)));
  // With the picture gone the cell may be lower than a scroll bar, the case in which the minimum
  // height counts.
  grid.GetCell(1, 1)->SetImage(-1);
  EXPECT_GE(grid.GetCell(1, 1)->GetCellExtent(dc).cy, GetSystemMetrics(SM_CYHSCROLL));

}

TEST_F(ViewerCells, AssignmentKeepsTheDefaultFontAndResetClearsTheData) {
  CGridCell source, target;
  source.SetGrid(&grid);
  source.SetText("from");
  source.SetData(42);
  target.SetGrid(&grid);
  // A font of its own gives the assignment below something to take away.
  target.SetFont(&lf);
  ASSERT_FALSE(target.HasDefaultFont());
  // The cast makes the call go through the virtual operator= for CGridCellBase, the one under
  // test, and not through an assignment between two cells of the same class.
  static_cast<CGridCellBase&>(target) = source;
  EXPECT_TRUE(target.HasDefaultFont()) << "the grid's font stays the grid's";
  EXPECT_STREQ(target.GetText(), "from");
  EXPECT_EQ(target.GetData(), 42);

  // The opposite case: SetUp gave this grid cell its own font.
  static_cast<CGridCellBase&>(target) = *grid.GetCell(1, 1);
  EXPECT_FALSE(target.HasDefaultFont()) << "a font of the source's own is copied";

  target.Reset();
  EXPECT_EQ(target.GetData(), 0);
  EXPECT_STREQ(target.GetText(), "");
}

// The first dark column of the canvas's rows top..bottom, from x on; -1.
int FirstInk(dvr::testing::Canvas& canvas, int x, int top, int bottom, int right) {
  // Going column by column makes the result the leftmost ink. All three channels must be dark, so
  // the red picture does not count and the search finds the text. The right and bottom bounds are
  // exclusive.
  for (; x < right; ++x) {
    for (int y = top; y < bottom; ++y) {
      const COLORREF c = canvas.At(x, y);
      if (GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128) return x;
    }
  }
  return -1;
}

TEST_F(ViewerCells, APictureThatDoesNotFitItsMarginsIsLeftOutButTheTextKeepsItsPlace) {
  CGridCellBase* cell = grid.GetCell(1, 1);
  cell->SetImage(0);
  // 20 pixels high: 16 do not fit between margins of 3.
  ASSERT_TRUE(cell->Draw(dc, 1, 1, CRect(0, 0, 79, 19)));
  // A picture drawn at the margins' corner would cover 3 to 18 both ways, this pixel included.
  EXPECT_EQ(canvas.At(8, 8), RGB(255, 255, 255)) << "no picture";
  // Where "abc" starts when drawn at the margin plus the picture's room.
  dvr::testing::Canvas reference(80, 40, RGB(255, 255, 255));
  CDC* refDC = CDC::FromHandle(reference.dc);
  CFont* old = refDC->SelectObject(&font);
  // The left edge is 23; top 3 and bottom 17 are what the margin leaves of a cell 20 pixels high.
  CRect at(3 + 3 + 16 + 1, 3, 80, 17);
  refDC->SetBkMode(TRANSPARENT);
  refDC->DrawText("abc", -1, at, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX);
  refDC->SelectObject(old);
  EXPECT_EQ(FirstInk(canvas, 0, 0, 20, 80), FirstInk(reference, 0, 0, 20, 80)) << "the text after the picture's room";

  // Wiped so that no pixel of the first drawing can count for the second.
  canvas.Fill(RGB(255, 255, 255));
  // Ten pixels more: the margins now leave rows 3 to 26, which is 24 pixels for a picture of 16.
  ASSERT_TRUE(cell->Draw(dc, 1, 1, CRect(0, 0, 79, 29)));
  EXPECT_EQ(canvas.At(3, 3), RGB(255, 0, 0)) << "it fits now: at the margins' corner";
  // The picture's last pixel; column 19 is the first one past it.
  EXPECT_EQ(canvas.At(18, 18), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(19, 8), RGB(255, 255, 255));
}

TEST_F(ViewerCells, TheFocusCellsTextLiesWhereItLiesWithoutFocus) {
  CGridCellBase* cell = grid.GetCell(1, 1);
  // Leaves out the outer two pixels on each side, where the focus frame shows, and compares what
  // lies inside.
  auto interior = [&] {
    std::vector<COLORREF> pixels;
    for (int y = 2; y < 18; ++y) {
      for (int x = 2; x < 78; ++x) pixels.push_back(canvas.At(x, y));
    }
    return pixels;
  };
  ASSERT_TRUE(cell->Draw(dc, 1, 1, CRect(0, 0, 79, 19)));
  const auto plain = interior();
  // Makes sure there is text to compare, as two blank drawings would be equal too.
  ASSERT_GT(FirstInk(canvas, 2, 2, 18, 78), 0);
  canvas.Fill(RGB(255, 255, 255));
  cell->SetState(cell->GetState() | GCS_FOCUSED);
  ASSERT_TRUE(cell->Draw(dc, 1, 1, CRect(0, 0, 79, 19)));
  EXPECT_EQ(canvas.At(0, 10), RGB(0, 0, 0)) << "the focus frame";
  EXPECT_TRUE(interior() == plain);
}

class ViewerEditorStart : public ViewerGridTest {};

TEST_F(ViewerEditorStart, TheFirstCharacterPlacesTheCaretAndMayBeTyped) {
  struct Case {
    UINT nChar;
    const char* text;
    int selStart, selEnd;
  };
  // 'x' opens the editor as Tab does, with the whole text selected, and the posted character then
  // replaces it. Backspace opens it as Enter does, with the caret after the text, and then deletes
  // the "c". 0xA9C3 carries the bytes C3 and A9, lowest first, and the caret behind them stands at
  // 2 because positions count bytes here.
  std::vector<Case> cases = {
      {VK_LBUTTON, "abc", 3, 3}, {VK_RETURN, "abc", 3, 3}, {VK_BACK, "ab", 2, 2}, {VK_TAB, "abc", 0, 3},
      {'x', "x", 1, 1},          {0xB0, "\xB0", 1, 1},     {0xA9C3, "\xC3\xA9", 2, 2},
  };
  // Space, the page keys, End, Home and the arrows have consecutive codes; each selects the whole
  // text and types nothing.
  for (UINT key = VK_SPACE; key <= VK_DOWN; ++key) cases.push_back({key, "abc", 0, 3});
  for (const Case& c : cases) {
    grid.SetItemText(1, 1, "abc");
    grid.OnEditCell(1, 1, CPoint(-1, -1), c.nChar);
    ASSERT_TRUE(Editor()) << c.nChar;
    EXPECT_EQ(EditorText(), "abc") << c.nChar << ": the character comes by the queue";
    // Delivers the posted character; up to here the editor has only placed its caret.
    Pump();
    EXPECT_EQ(EditorText(), c.text) << c.nChar;
    DWORD start = 0, end = 0;
    ::SendMessage(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(static_cast<int>(start), c.selStart) << c.nChar;
    EXPECT_EQ(static_cast<int>(end), c.selEnd) << c.nChar;
    // Closes the editor so that the next case opens a new one on a fresh "abc".
    grid_testing::Press(VK_ESCAPE);
    ASSERT_FALSE(Editor());
  }
}

}  // namespace
}  // namespace lyskor::testing
