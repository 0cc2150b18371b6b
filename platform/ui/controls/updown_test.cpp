// Up-down controls with a buddy: arrows, notifications, keys.
#include "platform/ui/controls/controls_test_support.h"

namespace {

using dvr::testing::ClickAt;
using dvr::testing::ControlParent;
using dvr::testing::TextOf;

constexpr int kSpin = 30;
constexpr int kBuddy = 31;

struct SpinFixture {
  ControlParent parent;
  // `parent` is declared first because both child windows are created in it by these initializers.
  HWND buddy = parent.Add(WC_EDIT, "", ES_NUMBER, 10, 10, 80, 24, kBuddy);
  HWND spin = parent.Add(UPDOWN_CLASS, "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 16, 10, kSpin);
  SpinFixture() { SendMessage(spin, UDM_SETBUDDY, static_cast<WPARAM>(static_cast<std::uint32_t>(buddy)), 0); }
};

TEST(UpDown, SitsBesideItsBuddyAndStepsItsNumber) {
  SpinFixture f;
  RECT b{}, s{};
  GetWindowRect(f.buddy, &b);
  GetWindowRect(f.spin, &s);
  EXPECT_EQ(b.right, s.left);
  // The buddy's 80 loses the control's 16, and the control's height of 10 gives way to the buddy's
  // 24.
  EXPECT_EQ(b.right - b.left, 64);
  EXPECT_EQ(s.bottom - s.top, 24);
  EXPECT_EQ(TextOf(f.buddy), "0");

  // Lower 0 and upper 2000 make the up arrow count upward, unlike the default range.
  SendMessage(f.spin, UDM_SETRANGE32, 0, 2000);
  SendMessage(f.spin, UDM_SETPOS32, 0, 999);
  EXPECT_EQ(TextOf(f.buddy), "999");
  ClickAt(f.spin, 8, 3);  // the up arrow
  EXPECT_EQ(TextOf(f.buddy), "1,000");
  EXPECT_EQ(SendMessage(f.spin, UDM_GETPOS32, 0, 0), 1000);
  // One notification for the click alone: setting the position by message sends none.
  EXPECT_EQ(f.parent.Codes(kSpin), std::vector<int>({static_cast<int>(UDN_DELTAPOS)}));
  ASSERT_EQ(f.parent.scrolls.size(), 2u);
  EXPECT_EQ(f.parent.scrolls[0], std::make_pair(static_cast<UINT>(SB_THUMBPOSITION), 1000));
  EXPECT_EQ(f.parent.scrolls[1].first, static_cast<UINT>(SB_ENDSCROLL));

  // The parent may refuse a step.
  f.parent.notifyAnswer = 1;
  // At y = 20 of 24 this is the down arrow, which would give 999 if the step were not refused.
  ClickAt(f.spin, 8, 20);
  EXPECT_EQ(SendMessage(f.spin, UDM_GETPOS32, 0, 0), 1000);
  f.parent.notifyAnswer = 0;

  // Typed into the buddy, the number is read back; the arrow keys in the
  // buddy step it.
  SetWindowText(f.buddy, "5");
  // The click gives the buddy the focus, so the keys go through its hooked procedure.
  ClickAt(f.buddy, 5, 5);
  dvr::testing::Press(VK_DOWN);
  EXPECT_EQ(TextOf(f.buddy), "4");
  // The position is 4, so the first key reaches 5 and the second has nowhere to go.
  SendMessage(f.spin, UDM_SETRANGE32, 0, 5);
  dvr::testing::Press(VK_UP);
  dvr::testing::Press(VK_UP);
  EXPECT_EQ(TextOf(f.buddy), "5");  // held at the top of the range
  SetWindowText(f.buddy, "abc");
  BOOL error = FALSE;
  // The unreadable text leaves the last position, 5, and raises only the error flag.
  EXPECT_EQ(SendMessage(f.spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 5);
  EXPECT_TRUE(error);
}

TEST(UpDown, TheDefaultRangeMakesTheUpArrowProposeALowerNumber) {
  SpinFixture f;
  int lower = 0, upper = 0;
  SendMessage(f.spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ(lower, 100);
  EXPECT_EQ(upper, 0);
  SendMessage(f.spin, UDM_SETPOS32, 0, 50);
  ClickAt(f.spin, 8, 3);
  EXPECT_EQ(SendMessage(f.spin, UDM_GETPOS32, 0, 0), 49);
  ClickAt(f.spin, 8, 20);
  // Two steps away from `upper`, which is 0 here, raise the number from 49 to 51.
  ClickAt(f.spin, 8, 20);
  EXPECT_EQ(SendMessage(f.spin, UDM_GETPOS32, 0, 0), 51);
}

TEST(UpDown, HoldingAnArrowRepeatsOnTheClock) {
  dvr::testing::VirtualClock clock;
  SpinFixture f;
  SendMessage(f.spin, UDM_SETRANGE32, 0, 100);
  POINT p = dvr::testing::OnScreen(f.spin, 8, 3);
  dvr::inject::ButtonDown(p.x, p.y);
  dvr::testing::PumpInput();
  // The press itself steps once, before any time passes.
  EXPECT_EQ(SendMessage(f.spin, UDM_GETPOS32, 0, 0), 1);
  dvr::clock::Advance(400);
  dvr::testing::PumpInput();
  dvr::clock::Advance(100);
  dvr::testing::PumpInput();
  dvr::inject::ButtonUp(p.x, p.y);
  dvr::testing::PumpInput();
  // One step from the press, one after 400 ms and one 100 ms later; letting go adds none.
  EXPECT_EQ(SendMessage(f.spin, UDM_GETPOS32, 0, 0), 3);
}

}  // namespace
