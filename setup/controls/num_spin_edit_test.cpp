// The numeric edit, the spin and the numeric spin edit that joins them.
#include "setup/controls/num_spin_edit.h"
#include "setup/controls/edits_test_support.h"

namespace {

using namespace corvane::edits_testing;

// Gives each test a focused number edit and a second, plain edit that can take the focus away,
// which is what triggers the correction to the minimum.
class NumEditTest : public EditsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_RIGHT, CRect(10, 10, 110, 32),
                            &parent, 201));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 110, 62), &parent, 202));
    Focus(edit);
  }
  // Sets the text directly, past the typing filter and without a notice, then puts the caret at
  // the end, where a digit is admitted even with 0 decimals.
  void Show(const char* text) {
    edit.SetWindowText(text);
    const int end = edit.GetWindowTextLength();
    edit.SetSel(end, end);
  }

  CNumEdit edit;
  CEdit other;
};

// SetValue adds half a unit of the first hidden decimal before formatting. For 0.25 with 1 decimal
// that is 0.005, so 0.255 prints as 0.3; 7.6 with 0 decimals becomes 7.65 and prints as 8.
TEST_F(NumEditTest, SetValueRoundsToTheDecimals) {
  const struct {
    float value;
    int decimals;
    const char* shown;
  } cases[] = {{2.345f, 2, "2.35"}, {12.5f, 2, "12.50"}, {7.0f, 0, "7"}, {7.6f, 0, "8"}, {0.25f, 1, "0.3"}};
  for (const auto& c : cases) {
    edit.SetDecimals(c.decimals);
    edit.SetValue(c.value);
    EXPECT_EQ(TextOf(&edit), c.shown) << c.value;
  }
}

// The sign keys work on the whole value wherever the caret is, and the text is rewritten through
// SetValue, which is why both decimals stay. '-' turns the sign each time, so two in a row give
// 12.50 back.
TEST_F(NumEditTest, SignKeysTurnTheValue) {
  edit.SetRange(-100, 100);
  edit.SetDecimals(2);
  edit.SetValue(12.5f);
  Type("-");
  EXPECT_EQ(TextOf(&edit), "-12.50");
  Type("+");
  EXPECT_EQ(TextOf(&edit), "12.50");
  Type("+");
  EXPECT_EQ(TextOf(&edit), "12.50") << "'+' on a positive value changes nothing";
  Type("-");
  Type("-");
  EXPECT_EQ(TextOf(&edit), "12.50");
}

// Turning 12 would give -12, which is below the minimum of 0 and can only move further away with
// more digits, so the key is refused.
TEST_F(NumEditTest, NoMinusWhenTheMinimumIsNotNegative) {
  edit.SetRange(0, 100);
  edit.SetValue(12.0f);
  Type("-");
  EXPECT_EQ(TextOf(&edit), "12");
}

// The text is judged as it would read after the key: 105 is over 100 and is dropped before the
// edit sees it, while 100 equals the maximum and passes.
TEST_F(NumEditTest, ADigitAboveTheMaximumIsDroppedWithoutNotice) {
  edit.SetRange(0, 100);
  Show("10");
  Type("5");
  EXPECT_EQ(TextOf(&edit), "10");
  EXPECT_EQ(parent.HeardFrom(&edit), 0);
  Type("0");
  EXPECT_EQ(TextOf(&edit), "100");
  EXPECT_EQ(parent.HeardFrom(&edit), 1);
}

TEST_F(NumEditTest, TheMinimumWaitsUntilTheFieldIsLeft) {
  edit.SetRange(10, 100);
  Type("50");
  EXPECT_EQ(TextOf(&edit), "50") << "a first digit below the minimum is still typed";
  // One notice for each accepted digit.
  EXPECT_EQ(parent.HeardFrom(&edit), 2);
  Show("");
  Type("5");
  EXPECT_EQ(TextOf(&edit), "5");
  // Cleared so that the next count holds only the correction made on losing the focus.
  parent.heard.clear();
  Focus(other);
  EXPECT_EQ(TextOf(&edit), "10");
  EXPECT_EQ(parent.HeardFrom(&edit), 1) << "the correction is told";
  Focus(edit);
  Show("7");
  EXPECT_FLOAT_EQ(edit.GetValue(), 10.0f) << "taking the value applies the minimum too";
  EXPECT_EQ(TextOf(&edit), "10");
  Focus(other);
  // Still 2: one from leaving with 5, one from GetValue with 7. Leaving with 10 adds none because
  // it equals the minimum.
  EXPECT_EQ(parent.HeardFrom(&edit), 2) << "a value in range is left alone";
  edit.SetValue(150.0f);
  EXPECT_FLOAT_EQ(edit.GetValue(), 150.0f) << "only the minimum is applied";
  EXPECT_EQ(parent.HeardFrom(&edit), 2);
}

TEST_F(NumEditTest, DigitsGoOnlyWhereTheCaretAllows) {
  // The wide range keeps the maximum out of play, so that 12349.56 further down is judged by caret
  // position alone.
  edit.SetRange(0, 100000);
  Show("12");
  edit.SetSel(0, 0);
  Type("3");
  EXPECT_EQ(TextOf(&edit), "12") << "with 0 decimals digits go at the end only";
  Show("12");
  Type(".5");
  EXPECT_EQ(TextOf(&edit), "12.") << "without decimals no digit follows the point";

  edit.SetDecimals(2);
  Show("1.2");
  Type("5");
  EXPECT_EQ(TextOf(&edit), "1.25");
  Type("7");
  EXPECT_EQ(TextOf(&edit), "1.25") << "no third decimal";
  Type(".");
  EXPECT_EQ(TextOf(&edit), "1.25") << "one point only";
  Show(".5");
  Type("55");
  EXPECT_EQ(TextOf(&edit), ".55");
  Show("1234.56");
  // Caret 4 is directly before the point, so it counts as the integer part and the two decimals
  // already there do not matter.
  edit.SetSel(4, 4);
  Type("9");
  EXPECT_EQ(TextOf(&edit), "12349.56") << "the integer part grows while the fraction is full";
  Show("12");
  Type(".5");
  EXPECT_EQ(TextOf(&edit), "12.5");
  Type("x");
  EXPECT_EQ(TextOf(&edit), "12.5");
  Press(VK_BACK);
  EXPECT_EQ(TextOf(&edit), "12.");
}

class NumSpinEditTest : public EditsTest {
 protected:
  // Starts from 50 in a range of 0 to 100 with a step of 5. The control is 22 high, which gives
  // each arrow 11 pixels: y 4 hits the upper one and y 18 the lower.
  void Make(int width) {
    ASSERT_TRUE(spinEdit.Create(WS_VISIBLE, CRect(20, 20, 20 + width, 42), &parent, 301));
    spinEdit.SetRange(0, 100);
    spinEdit.SetStep(5);
    spinEdit.SetValue(50);
  }
  CNumSpinEdit spinEdit;
};

// One click up gives 55 and two down give 45, with a notice per click. The Up key then adds one
// more step of 5 while the edit has the focus.
TEST_F(NumSpinEditTest, ArrowsStepTheValueAndTellTheParent) {
  Make(80);
  CSpin* spin = spinEdit.GetSpin();
  Click(*spin, 8, 4);
  EXPECT_EQ(TextOf(spinEdit.GetEdit()), "55");
  Click(*spin, 8, 18);
  Click(*spin, 8, 18);
  EXPECT_EQ(TextOf(spinEdit.GetEdit()), "45");
  EXPECT_EQ(parent.HeardFrom(spin), 3);
  Focus(spinEdit);
  EXPECT_EQ(CWnd::GetFocus(), spinEdit.GetEdit()) << "the focus passes to the edit";
  Press(VK_UP);
  EXPECT_EQ(TextOf(spinEdit.GetEdit()), "50");
}

// 98 plus 5 is 103, above 100, so the edit keeps 98. The spin still records 103 as its last value
// and sends its notice, so a listener must not take a notice as proof that the text changed.
TEST_F(NumSpinEditTest, AStepOutOfTheRangeLeavesTheTextButStillTells) {
  Make(80);
  spinEdit.SetValue(98);
  Click(*spinEdit.GetSpin(), 8, 4);
  EXPECT_EQ(TextOf(spinEdit.GetEdit()), "98");
  EXPECT_FLOAT_EQ(spinEdit.GetSpin()->GetLastValue(), 103.0f);
  EXPECT_EQ(parent.HeardFrom(spinEdit.GetSpin()), 1);
}

TEST_F(NumSpinEditTest, PageKeysMoveTenSteps) {
  Make(80);
  // With a step of 1 a page key moves 10, which keeps 60 and 40 well inside the range; the step of
  // 5 from Make would run to its ends.
  spinEdit.SetStep(1);
  Focus(*spinEdit.GetEdit());
  Press(VK_PRIOR);
  EXPECT_EQ(TextOf(spinEdit.GetEdit()), "60");
  Press(VK_NEXT);
  Press(VK_NEXT);
  EXPECT_EQ(TextOf(spinEdit.GetEdit()), "40");
}

// The widths 30 and 29 sit on either side of the layout's limit: 30 leaves 14 for the edit, 29
// leaves the spin nothing.
TEST_F(NumSpinEditTest, LayoutGivesTheSpinTheRightSixteenPixelsFromThirtyWide) {
  const struct {
    int width;
    int editWidth;
    int spinWidth;
  } cases[] = {{80, 64, 16}, {30, 14, 16}, {29, 29, 0}};
  for (const auto& c : cases) {
    CNumSpinEdit one;
    ASSERT_TRUE(one.Create(WS_VISIBLE, CRect(20, 60, 20 + c.width, 82), &parent, 302));
    CRect edit, spin;
    one.GetEdit()->GetWindowRect(&edit);
    one.GetSpin()->GetWindowRect(&spin);
    EXPECT_EQ(edit.Width(), c.editWidth) << c.width;
    EXPECT_EQ(spin.Width(), c.spinWidth) << c.width;
    EXPECT_EQ(edit.Height(), 22);
  }
}

TEST_F(NumSpinEditTest, HandDrawnArrowsShowTheirColoursAndTheHeldOnePressed) {
  Make(80);
  CSpin& spin = *spinEdit.GetSpin();
  // The same face, pressed and black colours that the control gives its spin in OnCreate.
  const COLORREF face = RGB(192, 192, 192), pressed = RGB(128, 128, 128), black = RGB(0, 0, 0);
  EXPECT_EQ(PixelAt(spin, 2, 2), face);
  EXPECT_EQ(PixelAt(spin, 8, 6), black) << "up triangle";
  EXPECT_EQ(PixelAt(spin, 8, 16), black) << "down triangle";
  EXPECT_EQ(PixelAt(spin, 0, 5), black) << "face outline";
  POINT p{8, 18};
  // The injected mouse takes screen coordinates, so the point inside the lower arrow is converted
  // first.
  spin.ClientToScreen(&p);
  dvr::inject::ButtonDown(p.x, p.y);
  Pump();
  EXPECT_EQ(PixelAt(spin, 2, 19), pressed);
  EXPECT_EQ(PixelAt(spin, 2, 2), face);
  dvr::inject::ButtonUp(p.x, p.y);
  Pump();
  EXPECT_EQ(PixelAt(spin, 2, 19), face);
}

TEST_F(NumSpinEditTest, ImageArrowsAreStretchedAndTheHeldOneFramed) {
  Make(80);
  // Four cells of 10 by 5, one plain colour each, so that a single pixel tells which cell was
  // stretched over an arrow.
  auto picture = std::make_unique<CTestPicture>(40, 5);
  const RECT up{0, 0, 10, 5}, upPressed{10, 0, 20, 5}, down{20, 0, 30, 5}, downPressed{30, 0, 40, 5};
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0);
  picture->Fill(up, red);
  picture->Fill(upPressed, green);
  picture->Fill(down, blue);
  picture->Fill(downPressed, yellow);
  spinEdit.SetSpinBitmaps(picture->Handle(), &up, &upPressed, &down, &downPressed);
  // The source picture goes before anything is drawn from it, so the checks below pass only if the
  // spin can do without it.
  picture.reset();
  CSpin& spin = *spinEdit.GetSpin();
  EXPECT_TRUE(spin.IsDrawnFromImages());
  EXPECT_EQ(PixelAt(spin, 0, 0), red);
  // Rows 10 and 11 are the last of the upper arrow and the first of the lower one.
  EXPECT_EQ(PixelAt(spin, 15, 10), red);
  EXPECT_EQ(PixelAt(spin, 8, 11), blue);
  POINT p{8, 4};
  spin.ClientToScreen(&p);
  dvr::inject::ButtonDown(p.x, p.y);
  Pump();
  // Taken away from the border, where the frame covers the stretched image.
  EXPECT_EQ(PixelAt(spin, 5, 5), green);
  EXPECT_EQ(PixelAt(spin, 0, 5), static_cast<COLORREF>(0x76554C)) << "frame of the held arrow";
  dvr::inject::ButtonUp(p.x, p.y);
  Pump();
}

}  // namespace
