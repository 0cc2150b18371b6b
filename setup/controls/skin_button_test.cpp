// Skinned push buttons, check boxes and radio buttons, driven by injected
// input and judged by their pixels and what their parent hears.
#include "setup/controls/skin_button.h"

#include <cstdlib>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/skin_test_window.h"

namespace corvane::controls::testing {
namespace {

namespace inject = dvr::inject;

// Each image is one flat colour unlike the others, so a single pixel read tells which piece the
// control drew.
constexpr COLORREF kNormal = RGB(40, 80, 200);
constexpr COLORREF kPressed = RGB(20, 40, 120);
constexpr COLORREF kDisabled = RGB(150, 150, 150);
constexpr COLORREF kChecked = RGB(0, 160, 0);
constexpr COLORREF kUnchecked = RGB(230, 230, 230);
constexpr COLORREF kCheckedOff = RGB(120, 160, 120);
constexpr COLORREF kUncheckedOff = RGB(180, 180, 180);

// The skin picture of these tests: push images 30 x 20 in the top row
// (normal, pressed, disabled, mask with a white 10 x 10 top-left corner),
// check images 16 x 16 and a solid mask below them.
constexpr RECT kNormalRect{0, 0, 30, 20}, kPressedRect{30, 0, 60, 20}, kDisabledRect{60, 0, 90, 20},
    kMaskRect{90, 0, 120, 20};
constexpr RECT kCheckedRect{0, 20, 16, 36}, kUncheckedRect{16, 20, 32, 36}, kCheckedOffRect{32, 20, 48, 36},
    kUncheckedOffRect{48, 20, 64, 36};
constexpr RECT kSolidMaskRect{64, 20, 94, 40};  // all black: every pixel is the button's

// The canvas starts white and the listed rectangles are painted over it. In the mask piece the two
// black ones cover x 100 to 119 in full and x 90 to 99 from y 10 down, which leaves white only x
// 90 to 99, y 0 to 9.
HBITMAP SkinPicture() {
  return MakePicture(120, 40, RGB(255, 255, 255),
                     {{kNormalRect, kNormal},
                      {kPressedRect, kPressed},
                      {kDisabledRect, kDisabled},
                      {RECT{100, 0, 120, 20}, RGB(0, 0, 0)},
                      {RECT{90, 10, 100, 20}, RGB(0, 0, 0)},
                      {kCheckedRect, kChecked},
                      {kUncheckedRect, kUnchecked},
                      {kCheckedOffRect, kCheckedOff},
                      {kUncheckedOffRect, kUncheckedOff},
                      {kSolidMaskRect, RGB(0, 0, 0)}});
}

// Buttons are locals of the test bodies, so they are destroyed before TearDown runs and before the
// parent window, a member here, goes away. GoogleTest makes a new fixture object for each test, so
// no notes carry over from one test to the next.
class SkinButtonTest : public ::testing::Test {
 protected:
  // Handles what is still queued while the parent window exists, then frees the temporary CWnd
  // objects MFC made for bare handles. MFC does this in its idle loop, which does not run here.
  void TearDown() override {
    SkinTestWindow::Pump();
    CWnd::DeleteTempMap();
  }
  // Takes x and y relative to the given window. Injected input only reaches the control when
  // messages are handled, so results may be checked only after the pump.
  void Click(HWND hwnd, int x, int y) {
    const POINT p = SkinTestWindow::Screen(hwnd, x, y);
    inject::Click(p.x, p.y);
    SkinTestWindow::Pump();
  }
  // Returns the first value of each note that came from this control, in order of arrival: 1 for
  // button down, 2 for button up, 3 for a move. An empty list means the parent heard nothing.
  std::vector<int> Events(int id) const {
    std::vector<int> events;
    for (const auto& note : parent.notes)
      if (note.id == id) events.push_back(note.values[0]);
    return events;
  }

  SkinTestWindow parent;
  Picture picture{SkinPicture()};
};

// Both buttons start at 60 x 40 with the same pieces and mask, so any difference comes from the
// mode alone. Natural mode shrinks the window to the 30 x 20 image and cuts it to the mask;
// stretch mode leaves size and outline as they were.
TEST_F(SkinButtonTest, MaskAtNaturalSizeShapesAndSizesTheWindowWhileStretchingKeepsTheSkinRectangle) {
  CSkinButton shaped, stretched;
  ASSERT_TRUE(shaped.Create("", CRect(20, 20, 80, 60), &parent, 101));
  ASSERT_TRUE(stretched.Create("", CRect(120, 20, 180, 60), &parent, 102));
  shaped.SetBitmaps(picture, &kNormalRect, &kPressedRect, &kDisabledRect, &kMaskRect, nullptr, nullptr,
                    CSkinButton::kNatural);
  stretched.SetBitmaps(picture, &kNormalRect, &kPressedRect, &kDisabledRect, &kMaskRect, nullptr, nullptr,
                       CSkinButton::kStretch);
  SkinTestWindow::Pump();

  CRect rect;
  shaped.GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(30, 20));
  stretched.GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(60, 40));
  // GetWindowRgn copies into a region that must already exist, hence the empty one. It answers
  // ERROR for a window that has no region set.
  CRgn shape;
  shape.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(stretched.GetWindowRgn(shape), ERROR);
  ASSERT_NE(shaped.GetWindowRgn(shape), ERROR);
  // The first point is inside the white 10 x 10 corner; the other two are just below it and to its
  // right, which shows that only the corner is cut away.
  EXPECT_FALSE(shape.PtInRegion(5, 5));
  EXPECT_TRUE(shape.PtInRegion(5, 15));
  EXPECT_TRUE(shape.PtInRegion(25, 5));

  // The white corner belongs to the window beneath; the black part shows
  // the normal image.
  const POINT corner = SkinTestWindow::Screen(shaped, 5, 5);
  EXPECT_EQ(::WindowFromPoint(corner), parent.m_hWnd);
  Click(shaped, 5, 5);
  EXPECT_TRUE(Events(101).empty());
  // These are the parent's coordinates. The button sits at 20, 20, so 25, 25 is its point 5, 5 in
  // the cut corner, and 45, 35 is its point 25, 15 in the black part of the mask.
  EXPECT_EQ(SkinTestWindow::PixelAt(parent, 25, 25), kBackdrop);
  EXPECT_EQ(SkinTestWindow::PixelAt(parent, 45, 35), kNormal);
  Click(shaped, 20, 15);
  EXPECT_EQ(Events(101), (std::vector<int>{3, 1, 2}));  // the pointer moves there first
}

TEST_F(SkinButtonTest, PushButtonTellsDownMoveAndUp) {
  CSkinButton button;
  ASSERT_TRUE(button.Create("Go", CRect(20, 20, 80, 60), &parent, 103));
  button.SetBitmaps(picture, &kNormalRect, &kPressedRect, nullptr, nullptr, nullptr, nullptr, CSkinButton::kStretch);
  const POINT a = SkinTestWindow::Screen(button, 10, 10), b = SkinTestWindow::Screen(button, 30, 20);
  // Bringing the pointer over the button already sends a move note. Doing it first and clearing
  // the notes leaves only those of the press, the drag and the release.
  inject::MoveTo(a.x, a.y);
  SkinTestWindow::Pump();
  parent.notes.clear();

  inject::ButtonDown(a.x, a.y);
  SkinTestWindow::Pump();
  EXPECT_EQ(SkinTestWindow::PixelAt(button, 40, 35), kPressed);
  inject::MoveTo(b.x, b.y);
  SkinTestWindow::Pump();
  inject::ButtonUp(b.x, b.y);
  SkinTestWindow::Pump();
  // Down, one move, up. The release happens at b, where the pointer already is, so it adds no
  // second move.
  EXPECT_EQ(Events(103), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(SkinTestWindow::PixelAt(button, 40, 35), kNormal);
}

TEST_F(SkinButtonTest, HoverImageFollowsThePointerAndPressedStateFollowsTheDrag) {
  CSkinButton button;
  ASSERT_TRUE(button.Create("", CRect(20, 20, 80, 60), &parent, 119));
  // The checked image serves as the hover image here, so kChecked in this test means the button is
  // hot, not checked.
  button.SetBitmaps(picture, &kNormalRect, &kPressedRect, nullptr, nullptr, &kCheckedRect, nullptr,
                    CSkinButton::kStretch);
  // The outside point is 100, 100 from the button's corner, well past its 60 x 40 area.
  const POINT in = SkinTestWindow::Screen(button, 10, 10), out = SkinTestWindow::Screen(button, 100, 100);
  auto pointer = [](POINT p) {
    dvr::inject::MoveTo(p.x, p.y);
    SkinTestWindow::Pump();
  };
  pointer(in);
  EXPECT_EQ(SkinTestWindow::PixelAt(button, 30, 20), kChecked);
  pointer(out);
  EXPECT_EQ(SkinTestWindow::PixelAt(button, 30, 20), kNormal);

  pointer(in);
  inject::ButtonDown(in.x, in.y);
  SkinTestWindow::Pump();
  EXPECT_EQ(SkinTestWindow::PixelAt(button, 30, 20), kPressed);
  // The mouse button stays down for the whole drag: leaving shows the normal image, and coming
  // back shows the pressed one again without a new press.
  pointer(out);
  EXPECT_EQ(SkinTestWindow::PixelAt(button, 30, 20), kNormal);
  pointer(in);
  EXPECT_EQ(SkinTestWindow::PixelAt(button, 30, 20), kPressed);
  inject::ButtonUp(in.x, in.y);
  SkinTestWindow::Pump();
  // The press ended the hover; the next move over the button brings it back.
  EXPECT_EQ(SkinTestWindow::PixelAt(button, 30, 20), kNormal);
  // A point two pixels away from the last one, so that the pointer really changes place and a move
  // is reported.
  pointer(SkinTestWindow::Screen(button, 12, 12));
  EXPECT_EQ(SkinTestWindow::PixelAt(button, 30, 20), kChecked);
}

TEST_F(SkinButtonTest, CheckBoxWithoutDisabledImagesShowsTheEnabledOnes) {
  CSkinButton check;
  ASSERT_TRUE(check.CreateCheck("Audio", CRect(20, 20, 140, 40), &parent, 104, 0));
  // The two null rectangles after the unchecked one are the disabled images. Each state falls back
  // by itself, so the test reads the pixel both checked and unchecked.
  check.SetCheckBitmaps(picture, &kCheckedRect, &kUncheckedRect, nullptr, nullptr, nullptr);
  check.SetCheck(BST_CHECKED);
  check.EnableWindow(FALSE);
  SkinTestWindow::Pump();
  EXPECT_EQ(SkinTestWindow::PixelAt(check, 8, 10), kChecked);
  check.SetCheck(BST_UNCHECKED);
  SkinTestWindow::Pump();
  EXPECT_EQ(SkinTestWindow::PixelAt(check, 8, 10), kUnchecked);
}

// A push button whose skin has no disabled image shows its enabled image
// greyed while disabled: its picture may carry the caption (the section
// buttons' do), so the face alone must tell that it cannot be pressed.
TEST_F(SkinButtonTest, PushButtonWithoutADisabledImageShowsItsImageGreyedWhileDisabled) {
  CSkinButton button;
  ASSERT_TRUE(button.Create("", CRect(20, 20, 80, 40), &parent, 118));
  button.SetBitmaps(picture, &kNormalRect, &kPressedRect, nullptr, nullptr, nullptr, nullptr, CSkinButton::kStretch);
  SkinTestWindow::Pump();
  // A baseline: without it, a button that never drew its image would also differ from kNormal
  // after being disabled.
  ASSERT_EQ(SkinTestWindow::PixelAt(button, 30, 10), kNormal);
  button.EnableWindow(FALSE);
  SkinTestWindow::Pump();
  const COLORREF greyed = SkinTestWindow::PixelAt(button, 30, 10);
  EXPECT_NE(greyed, kNormal);
  // Grey: no colour left, and lighter than the image's own brightness.
  EXPECT_LE(std::abs(GetRValue(greyed) - GetGValue(greyed)), 8);
  EXPECT_LE(std::abs(GetBValue(greyed) - GetGValue(greyed)), 8);
  // Green stands in for the brightness of the image. For 40, 80, 200 the usual weights of 30, 59
  // and 11 percent give about 81, next to the green value of 80, so a plain grey conversion would
  // hardly pass and the result has to be clearly lighter.
  EXPECT_GT(GetGValue(greyed), GetGValue(kNormal));
  // Enabling it again must bring back the exact colour, so the greying may not alter the stored
  // image.
  button.EnableWindow(TRUE);
  SkinTestWindow::Pump();
  EXPECT_EQ(SkinTestWindow::PixelAt(button, 30, 10), kNormal);
}

TEST_F(SkinButtonTest, CheckBoxTogglesOnReleaseOverItAndOnSpaceOnly) {
  CSkinButton check;
  ASSERT_TRUE(check.CreateCheck("Audio", CRect(20, 20, 140, 40), &parent, 105, 0));
  check.SetCheckBitmaps(picture, &kCheckedRect, &kUncheckedRect, &kCheckedOffRect, &kUncheckedOffRect, nullptr);
  Click(check, 8, 10);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  EXPECT_EQ(SkinTestWindow::PixelAt(check, 8, 10), kChecked);

  // Pressed over it, released beyond it: no change.
  const POINT in = SkinTestWindow::Screen(check, 8, 10), out = SkinTestWindow::Screen(check, 8, 60);
  // The box is 20 pixels high, so y 60 is outside it. The press and the release are injected
  // separately because the outcome depends on where the release happens.
  inject::ButtonDown(in.x, in.y);
  SkinTestWindow::Pump();
  inject::MoveTo(out.x, out.y);
  SkinTestWindow::Pump();
  inject::ButtonUp(out.x, out.y);
  SkinTestWindow::Pump();
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);

  // An injected key goes to the window that has the focus. Nothing here sets it explicitly, so
  // this step relies on the earlier clicks having given it to the check box.
  inject::PressKey(VK_SPACE);
  SkinTestWindow::Pump();
  EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(SkinTestWindow::PixelAt(check, 8, 10), kUnchecked);
  EXPECT_TRUE(Events(105).empty());  // check boxes send no -552 events
}

// The last argument of CreateRadio is the group value: first and same share 1, other has 2. All
// three are children of one parent, so only that value can keep them apart.
TEST_F(SkinButtonTest, RadioButtonsExcludeOnlyTheSameGroupValue) {
  CSkinButton first, other, same;
  ASSERT_TRUE(first.CreateRadio("PAL", CRect(10, 10, 100, 30), &parent, 106, 1));
  ASSERT_TRUE(other.CreateRadio("Colour", CRect(10, 40, 100, 60), &parent, 107, 2));
  ASSERT_TRUE(same.CreateRadio("NTSC", CRect(10, 70, 100, 90), &parent, 108, 1));
  for (CSkinButton* radio : {&first, &other, &same})
    radio->SetCheckBitmaps(picture, &kCheckedRect, &kUncheckedRect, nullptr, nullptr, nullptr);

  // After these two clicks both buttons are checked, because their group values differ. The click
  // on same then clears first, which shares its value, and leaves other alone.
  Click(first, 8, 10);
  Click(other, 8, 10);
  EXPECT_EQ(first.GetCheck(), BST_CHECKED);
  EXPECT_EQ(other.GetCheck(), BST_CHECKED);
  Click(same, 8, 10);
  EXPECT_EQ(first.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(other.GetCheck(), BST_CHECKED);
  EXPECT_EQ(same.GetCheck(), BST_CHECKED);
  EXPECT_EQ(SkinTestWindow::PixelAt(first, 8, 10), kUnchecked);
  Click(same, 8, 10);  // a radio button does not uncheck itself
  EXPECT_EQ(same.GetCheck(), BST_CHECKED);
}

// Checked from code while disabled, a radio button is not among the group's
// usable buttons: the others are still unchecked, and the walk ends.
TEST_F(SkinButtonTest, ADisabledRadioButtonCheckedFromCodeUnchecksTheRestOfItsGroup) {
  CSkinButton first, second, disabled;
  ASSERT_TRUE(first.CreateRadio("View 1", CRect(10, 10, 100, 30), &parent, 106, 1));
  ASSERT_TRUE(second.CreateRadio("View 2", CRect(10, 40, 100, 60), &parent, 107, 1));
  ASSERT_TRUE(disabled.CreateRadio("View 3", CRect(10, 70, 100, 90), &parent, 108, 1));
  // WS_GROUP marks the first button as the start of a group for the platform's dialog functions,
  // so the three buttons created in a row belong together.
  first.ModifyStyle(0, WS_GROUP);
  first.SetCheck(BST_CHECKED);
  SkinTestWindow::Pump();
  // Disabling has to come before SetCheck; otherwise this would be the ordinary case of checking
  // an enabled button.
  disabled.EnableWindow(FALSE);
  disabled.SetCheck(BST_CHECKED);
  SkinTestWindow::Pump();
  EXPECT_EQ(first.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(second.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(disabled.GetCheck(), BST_CHECKED);
}

TEST_F(SkinButtonTest, PushButtonIsNeverChecked) {
  CSkinButton button;
  ASSERT_TRUE(button.Create("Go", CRect(20, 20, 80, 60), &parent, 109));
  // The request is ignored rather than stored: a push button still answers unchecked afterwards.
  button.SetCheck(BST_CHECKED);
  EXPECT_EQ(button.GetCheck(), BST_UNCHECKED);
}

TEST_F(SkinButtonTest, ButtonWithoutImagesDrawsNothingNotEvenItsCaption) {
  CSkinButton bare;
  ASSERT_TRUE(bare.Create("Caption", CRect(20, 20, 120, 60), &parent, 110));
  bare.Invalidate();
  SkinTestWindow::Pump();
  // Samples every third pixel of the 100 x 40 area, 34 by 14 points, which is close enough to meet
  // the strokes of a caption. The assertion stops at the first wrong pixel and names its place.
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 100; x += 3) ASSERT_EQ(SkinTestWindow::PixelAt(bare, x, y), kBackdrop) << x << "," << y;
}

TEST_F(SkinButtonTest, ButtonKeepsItsImagesWhenTheSkinGoes) {
  ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\Corvane.ini", nullptr, 0), 1) << vizedod::LastLoadError();
  HBITMAP kindPicture = Vizedod_50(0);
  ASSERT_NE(kindPicture, nullptr);
  CSkinButton button;
  ASSERT_TRUE(button.Create("", CRect(20, 20, 100, 50), &parent, 118));
  // Pieces 1 to 4 of the loaded skin's picture 0 are passed as the normal, pressed, disabled and
  // mask rectangles.
  button.SetBitmaps(kindPicture, Vizedod_51(0, 1), Vizedod_51(0, 2), Vizedod_51(0, 3), Vizedod_51(0, 4), nullptr,
                    nullptr, CSkinButton::kStretch);
  button.Invalidate();
  SkinTestWindow::Pump();
  // The colour itself does not matter, only that it is not the backdrop. Otherwise a button that
  // draws nothing would pass both before and after the unload.
  const COLORREF before = SkinTestWindow::PixelAt(button, 40, 15);
  EXPECT_NE(before, kBackdrop);

  vizedod::UnloadSkin();
  // Forces a new paint after the skin is gone. Without it the old pixels could stay on screen and
  // hide a button that still depended on the skin's bitmap.
  button.Invalidate();
  SkinTestWindow::Pump();
  EXPECT_EQ(SkinTestWindow::PixelAt(button, 40, 15), before);
}

TEST_F(SkinButtonTest, ButtonsLookAsExpected) {
  CSkinButton push, pressed, off, shaped, checkLeft, radioRight, checkOff;
  push.Create("Save", CRect(10, 10, 90, 40), &parent, 111);
  push.SetBitmaps(picture, &kNormalRect, &kPressedRect, &kDisabledRect, &kSolidMaskRect, nullptr, nullptr,
                  CSkinButton::kStretch);
  // The pressed piece is given as the normal image, so the dark colour shows without any press. It
  // is 30 x 20 in an 80 x 30 window, so neither side is a whole multiple and the last tiles are
  // cut.
  pressed.Create("Tiled", CRect(100, 10, 180, 40), &parent, 112);
  pressed.SetBitmaps(picture, &kPressedRect, nullptr, nullptr, nullptr, nullptr, nullptr, CSkinButton::kTile);
  off.Create("Off", CRect(190, 10, 270, 40), &parent, 113);
  off.SetBitmaps(picture, &kNormalRect, &kPressedRect, &kDisabledRect, &kSolidMaskRect, nullptr, nullptr,
                 CSkinButton::kStretch);
  off.EnableWindow(FALSE);
  // Already created at the natural 30 x 20, so only the cut corner sets it apart, not a change of
  // size.
  shaped.Create("", CRect(280, 10, 310, 30), &parent, 114);
  shaped.SetBitmaps(picture, &kNormalRect, &kPressedRect, nullptr, &kMaskRect, nullptr, nullptr,
                    CSkinButton::kNatural);
  checkLeft.CreateCheck("Record audio with every camera", CRect(10, 60, 150, 100), &parent, 115, 0);
  checkLeft.SetCheckBitmaps(picture, &kCheckedRect, &kUncheckedRect, nullptr, nullptr, nullptr);
  checkLeft.SetCheck(BST_CHECKED);
  radioRight.CreateRadio("Right side", CRect(160, 60, 300, 80), &parent, 116, 3);
  // The last two members carry a size instead of edges: read as edges, 4 to 12 would be only 8
  // wide.
  const RECT imageRect{4, 0, 12, 12};  // left 4, 12 x 12
  radioRight.SetCheckBitmaps(picture, &kCheckedRect, &kUncheckedRect, nullptr, nullptr, nullptr, 0, &imageRect);
  checkOff.CreateCheck("Disabled", CRect(160, 90, 300, 110), &parent, 117, 0);
  checkOff.SetCheckBitmaps(picture, &kCheckedRect, &kUncheckedRect, &kCheckedOffRect, &kUncheckedOffRect, nullptr);
  checkOff.EnableWindow(FALSE);
  // One comparison covers all seven controls at once. An empty answer means the window matches the
  // stored picture; other text is printed by the failed check.
  EXPECT_EQ(parent.ComparedWith("skin_buttons.png"), "");
}

}  // namespace
}  // namespace corvane::controls::testing
