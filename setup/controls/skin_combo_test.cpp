// The skinned combo box: its painted face and drop button, with and
// without skin images, and choosing from its list.
#include "setup/controls/skin_combo.h"
#include "setup/controls/edits_test_support.h"

namespace {

using namespace corvane::edits_testing;

constexpr COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

class SkinComboTest : public EditsTest {
 protected:
  void SetUp() override {
    // For a combo box the given height includes the dropped list. The closed height comes from the
    // font, which is why the client rectangle is read back after creation.
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 160, 150), &parent, 6100));
    for (const char* item : {"Off", "Motion", "Sensor"}) combo.AddString(item);
    combo.SetCurSel(0);
    combo.GetClientRect(&client);
  }
  // Points of the drop button (right 17 pixels, 22 high, 1 down).
  int ButtonInside() const { return client.right - 15; }
  // The button starts at right - 17 and its arrow spans right - 14 to right - 3, so right - 15 is
  // inside the frame but left of the arrow, and right - 9 is the column of its tip.
  int ArrowMiddle() const { return client.right - 9; }

  CSkinCombo combo;
  CRect client;
};

TEST_F(SkinComboTest, IsAlwaysADropDownListWhateverItIsCreatedAs) {
  CSkinCombo other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 60, 160, 150), &parent, 6101));
  // The two low style bits hold the kind: CBS_DROPDOWN is 2, and the control must turn it into 3.
  EXPECT_EQ(other.GetStyle() & 3u, static_cast<DWORD>(CBS_DROPDOWNLIST));
  EXPECT_NE(other.GetStyle() & CBS_HASSTRINGS, 0u);
  // A drop-down list has no edit child, so this shows the window was really built as one and not
  // just relabelled.
  EXPECT_EQ(other.GetDlgItem(IDC_COMBO_EDIT), nullptr);
}

TEST_F(SkinComboTest, WithoutImagesTheButtonIsARedBoxWithABlackArrowAndWhiteWhilePressed) {
  // The button is 22 pixels high from row 1; a field lower than that
  // (the default font's) cuts its last rows off.
  EXPECT_EQ(PixelAt(combo, client.right - 17, 12), kBlack) << "button frame";
  // The arrow covers rows 7 to 17 of a button that spans rows 1 to 22, so row 3 is above it, row 9
  // inside it and row 19 below its tip.
  EXPECT_EQ(PixelAt(combo, ButtonInside(), 3), kRed);
  EXPECT_EQ(PixelAt(combo, ArrowMiddle(), 9), kBlack) << "arrow";
  EXPECT_EQ(PixelAt(combo, ArrowMiddle(), 19), kRed) << "below the arrow's tip";
  EXPECT_EQ(PixelAt(combo, 0, 5), kBlack) << "frame";
  EXPECT_EQ(PixelAt(combo, client.right - 25, client.Height() - 3), kWhite) << "field";

  POINT p{20, 12};  // anywhere at the button's height presses it
  combo.ClientToScreen(&p);
  dvr::inject::ButtonDown(p.x, p.y);
  Pump();
  EXPECT_TRUE(combo.IsButtonPressed());
  EXPECT_EQ(PixelAt(combo, ButtonInside(), 3), kWhite);
  EXPECT_EQ(PixelAt(combo, ArrowMiddle(), 9), kBlack);
  dvr::inject::ButtonUp(p.x, p.y);
  Pump();
  // The press also dropped the list. Escape closes it, and the close-up handler lets the button go
  // if the release went to the list.
  Press(VK_ESCAPE);
  EXPECT_FALSE(combo.IsButtonPressed());
  EXPECT_EQ(PixelAt(combo, ButtonInside(), 3), kRed);
}

TEST_F(SkinComboTest, AClickDropsTheListAndTheKeysChooseInIt) {
  Click(combo, 20, 12);
  EXPECT_TRUE(combo.GetDroppedState());
  // The selection starts at 0, so two steps down reach 2, and Return accepts it and closes the
  // list.
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(TextOf(&combo), "Sensor");
  EXPECT_FALSE(combo.IsButtonPressed()) << "closing the list lets the button go";
}

TEST_F(SkinComboTest, KeysChooseWhileTheListIsClosed) {
  Focus(combo);
  Press(VK_DOWN);
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_FALSE(combo.GetDroppedState());
}

TEST_F(SkinComboTest, ImagesAreCopiedAndStretchedOverTheButton) {
  auto picture = std::make_unique<CTestPicture>(30, 10);
  const RECT normal{0, 0, 10, 10}, pressed{10, 0, 20, 10}, mask{20, 0, 30, 10};
  picture->Fill(normal, kBlue);
  picture->Fill(pressed, kGreen);
  // The mask is 10 rows high and is stretched over the button's 22, so its black half reaches from
  // row 1 to row 11. Row 3 therefore shows the image and row 15 the field.
  picture->Fill(RECT{20, 0, 30, 5}, kBlack);  // image shows in the top half only
  EXPECT_EQ(combo.SetBitmaps(picture->Handle(), &normal, &pressed, &mask), 1);
  picture.reset();  // the control keeps copies of its own
  // SetBitmaps does not ask for a repaint itself. Painting after the source picture is gone shows
  // that the copies are used.
  combo.Invalidate(FALSE);
  EXPECT_EQ(PixelAt(combo, ButtonInside(), 3), kBlue);
  EXPECT_EQ(PixelAt(combo, ButtonInside(), 15), kWhite) << "the mask leaves the field showing";

  POINT p{ButtonInside(), 3};
  combo.ClientToScreen(&p);
  dvr::inject::ButtonDown(p.x, p.y);
  Pump();
  EXPECT_EQ(PixelAt(combo, ButtonInside(), 3), kGreen);
  dvr::inject::ButtonUp(p.x, p.y);
  Pump();
  Press(VK_ESCAPE);
}

TEST_F(SkinComboTest, WithoutANormalPieceItStaysHandDrawn) {
  CTestPicture picture(10, 10);
  const RECT pressed{0, 0, 10, 10};
  // The pressed piece is valid but is not used, because the call returns before copying anything.
  EXPECT_EQ(combo.SetBitmaps(picture.Handle(), nullptr, &pressed, nullptr), 0);
  EXPECT_EQ(PixelAt(combo, ButtonInside(), 3), kRed);
}

TEST_F(SkinComboTest, ADisabledComboShowsItsFieldGrey) {
  combo.Enable(FALSE);
  EXPECT_FALSE(combo.IsWindowEnabled());
  EXPECT_EQ(PixelAt(combo, client.right - 25, client.Height() - 3), static_cast<COLORREF>(0xCBA8A0));
  // A disabled window gets no mouse input, so the list must stay closed.
  Click(combo, 20, 12);
  EXPECT_FALSE(combo.GetDroppedState());
  combo.Enable(TRUE);
  EXPECT_EQ(PixelAt(combo, client.right - 25, client.Height() - 3), kWhite);
}

}  // namespace
