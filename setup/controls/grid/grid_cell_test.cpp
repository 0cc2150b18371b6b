// Grid cells: fall-backs to the default cells, the default cells' own
// rules and measurements, text extents, and what a drawn cell looks like.
#include <gtest/gtest.h>

#include "platform/display/golden_picture.h"
#include "platform/gdi/test_canvas.h"
#include "setup/controls/grid/grid_test_support.h"

namespace {

using grid_testing::AddImage;
using grid_testing::Host;
using grid_testing::TestFont;

// The grid has one fixed row and one fixed column, so a cell's place decides its default: (2, 2)
// uses the data cell, (0, 2) the heading row's, (1, 0) the heading column's and (0, 0) the one for
// both.
TEST(GridCellValues, UnsetValuesFallBackToTheDefaultCellOfTheirKind) {
  CGridCtrl grid(3, 3, 1, 1);
  CGridDefaultCell* data = grid.GetDefaultCell(FALSE, FALSE);
  CGridDefaultCell* heading = grid.GetDefaultCell(TRUE, FALSE);
  LOGFONT headingFont = TestFont(-15);
  heading->SetFont(&headingFont);
  heading->SetFormat(DT_CENTER | DT_SINGLELINE);
  data->SetMargin(5);

  // Nothing has been set on this cell, so each value it gives, such as the margin of 5, must come
  // from the data default.
  CGridCellBase* cell = grid.GetCell(2, 2);
  EXPECT_EQ(cell->GetFormat(), data->GetFormat());
  EXPECT_EQ(cell->GetMargin(), 5u);
  EXPECT_EQ(cell->GetFont(), data->GetFont());
  // The same font object is expected, not merely an equal one.
  EXPECT_EQ(cell->GetFontObject(), data->GetFontObject());
  EXPECT_EQ(cell->GetTextColor(), CLR_DEFAULT);  // colours resolve only when drawn
  EXPECT_TRUE(cell->HasDefaultFont());
  CGridCellBase* top = grid.GetCell(0, 2);
  EXPECT_EQ(top->GetFormat(), static_cast<DWORD>(DT_CENTER | DT_SINGLELINE));
  EXPECT_EQ(top->GetFont()->lfHeight, -15);
  EXPECT_EQ(top->GetDefaultCell(), heading);
  EXPECT_EQ(grid.GetCell(0, 0)->GetDefaultCell(), grid.GetDefaultCell(TRUE, TRUE));
  EXPECT_EQ(grid.GetCell(1, 0)->GetDefaultCell(), grid.GetDefaultCell(FALSE, TRUE));

  // Values set on the cell itself must win over the default's, which stay as they were.
  LOGFONT own = TestFont(-9);
  cell->SetFormat(DT_RIGHT);
  cell->SetMargin(1);
  cell->SetFont(&own);
  cell->SetData(99);
  EXPECT_EQ(cell->GetFormat(), static_cast<DWORD>(DT_RIGHT));
  EXPECT_EQ(cell->GetMargin(), 1u);
  EXPECT_EQ(cell->GetFont()->lfHeight, -9);
  LOGFONT drawn{};
  ASSERT_NE(cell->GetFontObject(), nullptr);
  // Reading the LOGFONT back from the font object shows that the object was made from the cell's
  // own font, which GetFont alone would not prove.
  cell->GetFontObject()->GetLogFont(&drawn);
  EXPECT_EQ(drawn.lfHeight, -9);

  cell->Reset();
  // Falling back goes through the grid pointer, so the cell is given its grid again before the
  // defaults are checked.
  cell->SetGrid(&grid);
  EXPECT_EQ(cell->GetFormat(), data->GetFormat());
  EXPECT_EQ(cell->GetMargin(), 5u);
  EXPECT_TRUE(cell->HasDefaultFont());
  EXPECT_EQ(cell->GetData(), 99);  // the application's value survives a reset
}

// A cell outside a grid must answer with zeros, null pointers and an empty string, and Draw must
// refuse. The last two checks use a cell inside a grid to show that an empty rectangle and a
// missing DC are refused as well.
TEST(GridCellValues, WithoutAGridNothingFallsBackAndNothingIsDrawn) {
  CGridCell cell;
  EXPECT_EQ(cell.GetDefaultCell(), nullptr);
  EXPECT_EQ(cell.GetFormat(), 0u);
  EXPECT_EQ(cell.GetMargin(), 0u);
  EXPECT_EQ(cell.GetFont(), nullptr);
  EXPECT_EQ(cell.GetFontObject(), nullptr);
  EXPECT_STREQ(cell.GetText(), "");
  dvr::testing::Canvas canvas(20, 20);
  CDC* dc = CDC::FromHandle(canvas.dc);
  EXPECT_FALSE(cell.Draw(dc, 0, 0, CRect(0, 0, 10, 10)));
  CGridCtrl grid(2, 2);
  EXPECT_FALSE(grid.GetCell(1, 1)->Draw(dc, 1, 1, CRect(5, 5, 5, 9)));  // no width
  EXPECT_FALSE(grid.GetCell(1, 1)->Draw(nullptr, 1, 1, CRect(0, 0, 10, 10)));
}

// SetState and SetData have no effect on a default cell: the state remains GCS_READONLY and the
// data 0. SetFont does work, and both the LOGFONT and the font object must follow it.
TEST(GridCellValues, DefaultCellsAreReadOnlyAndKeepTheirFont) {
  CGridDefaultCell cell;
  cell.SetState(GCS_SELECTED);
  cell.SetData(5);
  EXPECT_EQ(cell.GetState(), GCS_READONLY);
  EXPECT_EQ(cell.GetData(), 0);
  ASSERT_NE(cell.GetFont(), nullptr);
  EXPECT_EQ(cell.GetFormat(), static_cast<DWORD>(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS));
  LOGFONT lf = TestFont(-11);
  cell.SetFont(&lf);
  EXPECT_EQ(cell.GetFont()->lfHeight, -11);
  LOGFONT made{};
  cell.GetFontObject()->GetLogFont(&made);
  EXPECT_EQ(made.lfHeight, -11);
}

TEST(GridCellValues, AssignmentCopiesResolvedValues) {
  CGridCtrl grid(3, 3, 1, 1);
  // Set on the default and not on the source, so that the margin of 6 reaches the target only if
  // assignment resolves the fall-back.
  grid.GetDefaultCell(FALSE, FALSE)->SetMargin(6);
  CGridCellBase* source = grid.GetCell(2, 2);
  source->SetText("copy me");
  source->SetImage(3);
  source->SetData(42);
  source->SetBackColor(RGB(1, 2, 3));
  CGridCell target;
  target = *source;
  EXPECT_STREQ(target.GetText(), "copy me");
  EXPECT_EQ(target.GetImage(), 3);
  EXPECT_EQ(target.GetData(), 42);
  EXPECT_EQ(target.GetBackColor(), RGB(1, 2, 3));
  // The grid pointer is copied too, so it has to be removed before the margin can prove to be the
  // target's own.
  EXPECT_EQ(target.GetGrid(), &grid);
  // The source's fall-backs arrive as values of the target's own.
  target.SetGrid(nullptr);
  EXPECT_EQ(target.GetMargin(), 6u);
  EXPECT_FALSE(target.HasDefaultFont());
}

// The expected sizes are measured here with the same font: the margin is one blank, the width that
// of the sample string, and the height one and a half times the sample's, so 16 becomes 24.
TEST(GridCellMeasure, DefaultCellIsMeasuredFromItsFont) {
  CGridDefaultCell cell;
  LOGFONT lf = TestFont(-13);
  cell.SetFont(&lf);
  CClientDC screen(nullptr);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = screen.SelectObject(&font);
  const CSize blank = screen.GetTextExtent(" ");
  const CSize sample = screen.GetTextExtent(" XXXXXXXXXXXX ");
  screen.SelectObject(old);
  // A blank of no width would let the margin check pass without proving anything.
  ASSERT_GT(blank.cx, 0);
  EXPECT_EQ(cell.GetMargin(), static_cast<UINT>(blank.cx));
  EXPECT_EQ(cell.GetWidth(), sample.cx);
  EXPECT_EQ(cell.GetHeight(), sample.cy * 3 / 2);
}

// The margin counts four times in the width and twice in the height, so a margin of 2 adds 8 and 4
// pixels.
TEST(GridCellMeasure, TextExtentOfWordBrokenAndVerticalText) {
  CGridCtrl grid(2, 2);
  LOGFONT lf = TestFont(-12);
  CGridCellBase* cell = grid.GetCell(1, 1);
  cell->SetFont(&lf);
  cell->SetMargin(2);
  cell->SetFormat(DT_WORDBREAK | DT_LEFT);
  dvr::testing::Canvas canvas(10, 10);
  CDC* dc = CDC::FromHandle(canvas.dc);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc->SelectObject(&font);
  const CSize shortLine = dc->GetTextExtent("ab");
  const CSize longLine = dc->GetTextExtent("abcdefgh");
  dc->SelectObject(old);

  const CSize two = cell->GetTextExtent("ab\nabcdefgh", dc);
  EXPECT_EQ(two.cx, longLine.cx + 4 * 2);  // the widest line
  EXPECT_EQ(two.cy, 2 * shortLine.cy + 2 * 2);

  cell->SetFormat(DT_SINGLELINE);
  const CSize one = cell->GetTextExtent("abcdefgh", dc);
  EXPECT_EQ(one, CSize(longLine.cx + 8, longLine.cy + 4));

  // An escapement of 900 tenths of a degree turns the text by 90 degrees, so width and height
  // change places. The turned length holds the margins twice: a text 50 long gives 58 when level
  // and 66 when turned.
  LOGFONT vertical = TestFont(-12, 900);
  cell->SetFont(&vertical);
  const CSize turned = cell->GetTextExtent("abcdefgh", dc);
  EXPECT_EQ(turned.cx, one.cy);
  EXPECT_EQ(turned.cy, one.cx + 4 * 2);

  // Without any DC the default cell's size answers.
  CGridCell loose;
  // The cell reaches the default cell through the grid, whose data default then supplies the size.
  loose.SetGrid(&grid);
  const CGridDefaultCell* data = grid.GetDefaultCell(FALSE, FALSE);
  EXPECT_EQ(loose.GetTextExtent("x"), CSize(data->GetWidth(), data->GetHeight()));
}

// Widths belong to a font and a text together, so the same text under two fonts must give two
// results.
TEST(GridCellMeasure, KnownTextWidthsAreKeptPerFont) {
  dvr::testing::Canvas canvas(10, 10);
  CDC* dc = CDC::FromHandle(canvas.dc);
  GridTextWidths widths;
  LOGFONT small = TestFont(-10), large = TestFont(-20);
  CFont smallFont, largeFont;
  smallFont.CreateFontIndirect(&small);
  largeFont.CreateFontIndirect(&large);
  CFont* old = dc->SelectObject(&smallFont);
  const int smallWidth = widths.Width(dc, small, "Camera 12");
  EXPECT_EQ(smallWidth, dc->GetTextExtent("Camera 12").cx);
  dc->SelectObject(&largeFont);
  const int largeWidth = widths.Width(dc, large, "Camera 12");
  EXPECT_EQ(largeWidth, dc->GetTextExtent("Camera 12").cx);
  // Makes sure that the two fonts differ in width; otherwise the next check could not tell a kept
  // width from a new measurement.
  EXPECT_GT(largeWidth, smallWidth);
  EXPECT_EQ(widths.Width(dc, small, "Camera 12"), smallWidth);  // known, whatever the DC holds
  dc->SelectObject(old);
}

TEST(GridCellDraw, OwnBackgroundShowsEvenWithoutErasing) {
  CGridCtrl grid(2, 2);
  // Without grid lines nothing but the cell paints its edge, where the last pixel is checked.
  grid.SetGridLines(GRID_LINES_NONE);
  dvr::testing::Canvas canvas(40, 20, RGB(255, 0, 255));
  CDC* dc = CDC::FromHandle(canvas.dc);
  CGridCellBase* plain = grid.GetCell(1, 0);
  CGridCellBase* coloured = grid.GetCell(1, 1);
  coloured->SetBackColor(RGB(0, 128, 0));
  ASSERT_TRUE(plain->Draw(dc, 1, 0, CRect(0, 0, 19, 19), FALSE));
  ASSERT_TRUE(coloured->Draw(dc, 1, 1, CRect(20, 0, 39, 19), FALSE));
  // The canvas began in this colour, so finding it again shows that the plain cell left its
  // background alone when told not to erase.
  EXPECT_EQ(canvas.At(10, 10), RGB(255, 0, 255));
  EXPECT_EQ(canvas.At(30, 10), RGB(0, 128, 0));
  EXPECT_EQ(canvas.At(39, 19), RGB(0, 128, 0));  // through the last pixel
}

TEST(GridCellDraw, ImageThatDoesNotFitIsLeftOutButMovesTheText) {
  CGridCtrl grid(2, 2);
  grid.SetGridLines(GRID_LINES_NONE);
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 1, 1));
  AddImage(images, RGB(255, 0, 0));
  grid.SetImageList(&images);
  CGridCellBase* cell = grid.GetCell(1, 1);
  cell->SetImage(0);
  // With no margin the text starts exactly behind the image, at 16 + 1.
  cell->SetMargin(0);
  dvr::testing::Canvas canvas(60, 40, RGB(255, 255, 255));
  CDC* dc = CDC::FromHandle(canvas.dc);
  ASSERT_TRUE(cell->Draw(dc, 1, 1, CRect(0, 0, 59, 19)));
  EXPECT_EQ(canvas.At(5, 5), RGB(255, 0, 0));
  canvas.Fill(RGB(255, 255, 255));
  // The rectangle includes its last row, so 20 to 28 makes 9 rows, too few for an image 16 high.
  ASSERT_TRUE(cell->Draw(dc, 1, 1, CRect(0, 20, 59, 28)));  // 9 pixels: too low
  EXPECT_EQ(canvas.At(5, 24), RGB(255, 255, 255));
  CRect text(0, 0, 59, 19);
  cell->GetTextRect(text);
  EXPECT_EQ(text.left, 16 + 1);
  // The image list is declared after the grid and so destroyed before it; the grid has to let go
  // of it first.
  grid.SetImageList(nullptr);
}

// Every way a cell can look, in one window: headings with a sort mark,
// an own background, a selected cell, the selected focus cell with its
// frame, images that fit and one that does not.
TEST(GridCellDraw, CellsLookAsExpected) {
  Host host(260, 130);
  CGridCtrl grid(5, 4, 1, 1);
  ASSERT_TRUE(grid.SubclassWindow(host.AddGridWindow(5, 5, 250, 120)));
  LOGFONT lf = TestFont(-11);
  CFont font;
  font.CreateFontIndirect(&lf);
  // A font chosen by the test keeps the text in the picture independent of the default font.
  grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 2, 1));
  AddImage(images, RGB(200, 0, 0));
  grid.SetImageList(&images);
  // The columns take 30 + 3 * 70 = 240 pixels and the rows, with the last one lowered to 12, take
  // 92, so all cells fit in the 250 by 120 window.
  for (int col = 0; col < 4; ++col) grid.SetColumnWidth(col, col == 0 ? 30 : 70);
  for (int row = 0; row < 5; ++row) grid.SetRowHeight(row, 20);
  grid.SetItemText(0, 1, "Name");
  grid.SetItemText(0, 2, "Sorted");
  grid.SetItemText(0, 3, "Port");
  grid.SetItemText(1, 1, "own");
  grid.SetCellBackColor(1, 1, RGB(255, 255, 0));
  grid.SetItemText(1, 2, "picked");
  grid.SetItemText(2, 2, "focus");
  // Selects column 2 in rows 1 and 2. The focus cell set next lies inside this range, so the
  // picture shows one selected cell with the focus and one without.
  grid.SetSelectedRange(1, 2, 2, 2);
  grid.SetFocusCell(2, 2);
  grid.SetItemText(3, 1, "image");
  grid.SetItemImage(3, 1, 0);
  grid.SetItemText(3, 2, "a text too long for its cell");
  grid.SetItemText(3, 3, "right");
  grid.SetItemFormat(3, 3, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  grid.SetItemText(4, 2, "tiny");
  grid.SetItemImage(4, 2, 0);
  // Lower than the 16-pixel image, so this row shows the case where the image is left out.
  grid.SetRowHeight(4, 12);
  grid.SetSortColumn(2);  // last: a text change in the sorted column unsorts it
  grid.Invalidate();
  grid_testing::Pump();
  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(host.hwnd(), std::string(GRID_TESTDATA) + "/cells.png"), "");
  // A second paint, with every text width known, looks the same.
  grid.Invalidate();
  grid_testing::Pump();
  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(host.hwnd(), std::string(GRID_TESTDATA) + "/cells.png"), "");
  // Detached while the list still exists, since it is destroyed before the grid.
  grid.SetImageList(nullptr);
}

}  // namespace
