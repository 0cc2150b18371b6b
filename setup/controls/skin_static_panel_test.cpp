// Skinned labels and panels, judged by their pixels and by what they have
// their parent repaint.
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_static.h"
#include "setup/controls/skin_test_window.h"

#include <cstdio>

namespace corvane::controls::testing {
namespace {

// Labels and panels are locals of the test bodies, so they are destroyed while the parent window
// still exists. TearDown then handles what is still pending and drops the temporary CWnd wrappers,
// so that none carries over into the next test.
class SkinStaticPanelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SkinTestWindow::Pump();
    CWnd::DeleteTempMap();
  }
  SkinTestWindow parent;
};

// Right and bottom are exclusive, as in any RECT, so an empty area answers false. The scan stops
// at the first pixel that differs.
bool AnyPixelNot(HWND hwnd, const RECT& area, COLORREF color) {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (SkinTestWindow::PixelAt(hwnd, x, y) != color) return true;
  return false;
}

TEST_F(SkinStaticPanelTest, TransparentLabelHasExactlyItsAreaOfTheParentRepaintedWithErasing) {
  CSkinStatic label;
  ASSERT_TRUE(label.Create("A rather long label text", CRect(10, 20, 210, 40), &parent, 201, FALSE,
                           CSkinStatic::kTransparent, CSkinStatic::kLeft));
  label.SetTextColor(RGB(255, 255, 0));
  SkinTestWindow::Pump();
  // The long text must reach this strip at first, or the later check for remains would prove
  // nothing.
  ASSERT_TRUE(AnyPixelNot(label, RECT{120, 0, 200, 20}, kBackdrop));
  // Reset after the first painting, so that only the erasing caused by SetText is counted.
  parent.erased = 0;

  label.SetText("Short");
  CRgn update, expected;
  update.CreateRectRgn(0, 0, 0, 0);
  // The label's rectangle as given at Create, which is already in the parent's client coordinates.
  expected.CreateRectRgn(10, 20, 210, 40);
  // The region is read before pumping, since painting empties it. FALSE keeps the call from
  // erasing the parent, which would raise the counter too early.
  ASSERT_NE(::GetUpdateRgn(parent, update, FALSE), ERROR);
  EXPECT_TRUE(update.EqualRgn(&expected));
  SkinTestWindow::Pump();
  EXPECT_EQ(parent.erased, 1);
  EXPECT_FALSE(AnyPixelNot(label, RECT{120, 0, 200, 20}, kBackdrop)) << "remains of the longer text";
  CString text;
  label.GetText(text);
  EXPECT_STREQ(text, "Short");
}

// SetWindowText is how pages set titles through a plain CWnd: the label
// draws that text (a page's title was set so and never shown).
TEST_F(SkinStaticPanelTest, TextSetAsTheWindowTextIsDrawn) {
  CSkinStatic label;
  ASSERT_TRUE(label.Create("", CRect(10, 20, 210, 40), &parent, 203, FALSE, CSkinStatic::kTransparent,
                           CSkinStatic::kLeft));
  label.SetTextColor(RGB(255, 255, 0));
  SkinTestWindow::Pump();
  // With no text only the backdrop shows, so pixels that differ later must come from the new text.
  EXPECT_FALSE(AnyPixelNot(label, RECT{0, 0, 200, 20}, kBackdrop));
  static_cast<CWnd&>(label).SetWindowText("Users");
  SkinTestWindow::Pump();
  EXPECT_TRUE(AnyPixelNot(label, RECT{0, 0, 200, 20}, kBackdrop));
  CString text;
  label.GetText(text);
  EXPECT_STREQ(text, "Users");
  // The other direction: a text given to SetText must also be readable as the window text.
  label.SetText("Disk");
  label.GetWindowText(text);
  EXPECT_STREQ(text, "Disk");
}

TEST_F(SkinStaticPanelTest, OpaqueLabelRepaintsItselfOnlyAndRefusesUnknownModes) {
  CSkinStatic label;
  ASSERT_TRUE(label.Create("Text", CRect(10, 20, 110, 40), &parent, 202, FALSE, 7, CSkinStatic::kCenter));
  EXPECT_EQ(label.GetBkMode(), CSkinStatic::kOpaque);  // any mode but 1 is opaque at Create
  // Create turns an unknown mode into opaque, but SetBkMode ignores one and keeps the mode it had.
  label.SetBkMode(3);
  EXPECT_EQ(label.GetBkMode(), CSkinStatic::kOpaque);
  label.SetBkColor(RGB(200, 0, 0));
  SkinTestWindow::Pump();
  // A pixel near the corner, clear of the centred text, so it shows the background colour alone.
  EXPECT_EQ(SkinTestWindow::PixelAt(label, 2, 2), RGB(200, 0, 0));

  label.SetText("Other");
  CRect parentUpdate, ownUpdate;
  // An opaque label covers its old text itself, so the parent has nothing to repaint. Both
  // questions come before the pump, which would clear the label's update area.
  EXPECT_FALSE(::GetUpdateRect(parent, &parentUpdate, FALSE));
  EXPECT_TRUE(::GetUpdateRect(label, &ownUpdate, FALSE));
  SkinTestWindow::Pump();
}

TEST_F(SkinStaticPanelTest, PanelRepeatsItsPieceOverTheWholeArea) {
  // A 16 x 16 piece with four coloured quarters, cut from a larger picture.
  Picture picture(MakePicture(40, 40, RGB(255, 255, 255),
                              {{RECT{10, 10, 18, 18}, RGB(255, 0, 0)},
                               {RECT{18, 10, 26, 18}, RGB(0, 255, 0)},
                               {RECT{10, 18, 18, 26}, RGB(0, 0, 255)},
                               {RECT{18, 18, 26, 26}, RGB(255, 255, 0)}}));
  CSkinPanel panel;
  // At 100 by 40 the panel is no multiple of the 16-pixel piece, so the last column and row of
  // pieces are cut off, and the loop checks those as well.
  ASSERT_TRUE(panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(30, 30, 130, 70), &parent, 203));
  const RECT piece{10, 10, 26, 26};
  EXPECT_EQ(panel.SetBitmap(picture, &piece), 1);
  panel.Invalidate();
  SkinTestWindow::Pump();
  // The first index is the row, the second the column. Pixel x = 20, y = 10 gives 20 % 16 / 8 = 0
  // and 10 % 16 / 8 = 1, the lower left quarter, which is blue.
  const COLORREF quarters[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 0)}};
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(SkinTestWindow::PixelAt(panel, x, y), quarters[(y % 16) / 8][(x % 16) / 8]) << x << "," << y;
}

TEST_F(SkinStaticPanelTest, CaptionPositionRefusesNegativeCoordinates) {
  CSkinPanel panel;
  static const char kFirst[] = "First", kSecond[] = "Second";
  EXPECT_EQ(panel.SetTextPos(10, 10, kFirst), 1);
  EXPECT_EQ(panel.SetTextPos(-1, 5, kSecond), 0);
  EXPECT_EQ(panel.GetCaption(), kFirst);
  EXPECT_EQ(panel.GetTextPos(), CPoint(10, 10));
  EXPECT_EQ(panel.SetTextPos(4, -1, kSecond), 0);  // x is kept, the rest is not
  EXPECT_EQ(panel.GetCaption(), kFirst);
  // The 4 comes from the refused call and the 10 from the first one, as x is stored before y is
  // found negative.
  EXPECT_EQ(panel.GetTextPos(), CPoint(4, 10));
  EXPECT_EQ(panel.SetBitmap(nullptr, nullptr), 0);  // no piece: no pattern
}

TEST_F(SkinStaticPanelTest, LabelKeepsAFontGivenThroughATemporaryWrapper) {
  LOGFONT lf{};
  // A negative height asks for characters 30 pixels tall, where a positive one would set the
  // height of the whole cell.
  lf.lfHeight = -30;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  CSkinStatic label;
  ASSERT_TRUE(label.Create("Tall", CRect(10, 10, 210, 60), &parent, 204, FALSE, CSkinStatic::kTransparent,
                           CSkinStatic::kLeft));
  // As the factory passes the parent's font: a wrapper that dies at idle.
  label.SetFont(CFont::FromHandle(static_cast<HFONT>(font.m_hObject)));
  // Destroys the wrapper that FromHandle made, while the local font still owns the handle. A label
  // that had kept the wrapper's pointer would now paint with a dead object.
  CGdiObject::DeleteTempMap();
  label.Invalidate();
  SkinTestWindow::Pump();
  // Counts the pixel rows that hold some text, which measures how tall the drawn letters are.
  int rowsWithText = 0;
  for (int y = 0; y < 50; ++y) rowsWithText += AnyPixelNot(label, RECT{0, y, 80, y + 1}, kBackdrop) ? 1 : 0;
  EXPECT_GT(rowsWithText, 15);  // the default font is not half as tall
}

// Puts the three alignments, a border, an opaque label, a text of two lines and a patterned panel
// with a caption into one scene, and compares it with a stored picture.
TEST_F(SkinStaticPanelTest, LabelsAndPanelLookAsExpected) {
  CSkinStatic left, centred, right, opaque, topLeft;
  left.Create("Left", CRect(10, 10, 150, 30), &parent, 211, FALSE, CSkinStatic::kTransparent, CSkinStatic::kLeft);
  centred.Create("Centred", CRect(10, 35, 150, 55), &parent, 212, TRUE, CSkinStatic::kTransparent,
                 CSkinStatic::kCenter);
  right.Create("Right", CRect(10, 60, 150, 80), &parent, 213, FALSE, CSkinStatic::kTransparent, CSkinStatic::kRight);
  opaque.Create("Opaque", CRect(10, 85, 150, 105), &parent, 214, FALSE, CSkinStatic::kOpaque, CSkinStatic::kLeft);
  opaque.SetBkColor(RGB(255, 255, 255));
  opaque.SetTextColor(RGB(0, 0, 160));
  // Alignment 0 is none of the three named ones, so the format stays 0 and the line break is
  // honoured.
  topLeft.Create("First line\nSecond line", CRect(10, 110, 150, 160), &parent, 215, FALSE,
                 CSkinStatic::kTransparent, 0);
  topLeft.SetTextColor(RGB(255, 255, 255));

  // Two opposite quarters are lighter, so the repeated piece forms a checkerboard of 4-pixel
  // squares.
  Picture picture(MakePicture(8, 8, RGB(90, 110, 160), {{RECT{0, 0, 4, 4}, RGB(110, 130, 180)},
                                                        {RECT{4, 4, 8, 8}, RGB(110, 130, 180)}}));
  const RECT piece{0, 0, 8, 8};
  static const char kCaption[] = "Recording";
  CSkinPanel panel;
  panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(170, 10, 310, 100), &parent, 216);
  panel.SetBitmap(picture, &piece);
  panel.SetTextPos(10, 10, kCaption);
  // An empty string is the answer that counts as a match.
  EXPECT_EQ(parent.ComparedWith("skin_labels_panel.png"), "");
}

}  // namespace
}  // namespace corvane::controls::testing
