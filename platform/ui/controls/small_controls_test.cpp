// Progress bars, tooltips and statics.
#include "platform/ui/controls/controls_test_support.h"

namespace {

using dvr::testing::ControlParent;

// Checks progress bars, tooltips and statics from outside, by sending messages and looking at
// answers, visibility, painted pixels and the notifications counted by the parent. The progress
// table is a sequence: each row starts from the position the row before it left, so rows cannot be
// reordered. The tooltip tests move a virtual clock by hand and pump messages after each advance,
// so that due timers take effect before the check.
TEST(Progress, PositionStaysInTheRangeAndStepsWrapRound) {
  ControlParent parent;
  HWND bar = parent.Add(PROGRESS_CLASS, "", PBS_SMOOTH, 10, 10, 100, 12, 50);
  struct Step {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;
    int pos;
  } steps[] = {
      {PBM_SETRANGE32, 10, 50, MAKELONG(0, 100), 10},  // the position is pulled into the new range
      {PBM_SETPOS, 70, 0, 10, 50},
      {PBM_DELTAPOS, static_cast<WPARAM>(-15), 0, 50, 35},
      {PBM_SETSTEP, 10, 0, 10, 35},
      {PBM_STEPIT, 0, 0, 35, 45},
      {PBM_STEPIT, 0, 0, 45, 15},  // past the end: round to the start
      {PBM_GETPOS, 0, 0, 15, 15},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(SendMessage(bar, s.message, s.wParam, s.lParam), s.answer) << s.message;
    EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), s.pos) << s.message;
  }
  PBRANGE range{};
  SendMessage(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 10);
  EXPECT_EQ(range.iHigh, 50);
}

TEST(Progress, TheBarFillsItsShareInTheBarColour) {
  ControlParent parent;
  HWND bar = parent.Add(PROGRESS_CLASS, "", PBS_SMOOTH, 10, 10, 104, 12, 50);
  SendMessage(bar, PBM_SETBARCOLOR, 0, RGB(255, 0, 0));
  // Of the 104 pixels two are lost at each side, which leaves 100, so position 25 fills the
  // columns 2 to 26. Column 26 is thus the last red one, and 28 lies just beyond the end.
  SendMessage(bar, PBM_SETPOS, 25, 0);
  dvr::testing::Canvas canvas(104, 12);
  dvr::testing::PaintInto(bar, canvas);
  EXPECT_EQ(canvas.At(3, 6), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(26, 6), RGB(255, 0, 0));
  EXPECT_NE(canvas.At(28, 6), RGB(255, 0, 0));
  HWND vertical = parent.Add(PROGRESS_CLASS, "", PBS_VERTICAL | PBS_SMOOTH, 150, 10, 12, 104, 51);
  SendMessage(vertical, PBM_SETBARCOLOR, 0, RGB(0, 0, 255));
  // The inside covers the rows 2 to 101 and fills from the bottom: half of it is the rows 52 to
  // 101, so row 100 is blue and row 10 is not.
  SendMessage(vertical, PBM_SETPOS, 50, 0);
  dvr::testing::Canvas tall(12, 104);
  dvr::testing::PaintInto(vertical, tall);
  EXPECT_EQ(tall.At(6, 100), RGB(0, 0, 255));
  EXPECT_NE(tall.At(6, 10), RGB(0, 0, 255));
}

// An always-tip tooltip with the button as its one tool; null when the
// tool was refused.
HWND TipFor(ControlParent& parent, HWND button, UINT flags, TOOLINFO* ti) {
  // TTS_ALWAYSTIP spares the tests from making the parent the active window, which the tip would
  // otherwise wait for.
  HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                            parent.hwnd(), nullptr, nullptr, nullptr);
  ti->cbSize = sizeof *ti;
  ti->uFlags = flags;
  ti->hwnd = parent.hwnd();
  // With TTF_IDISHWND the id is the tool's own window, while hwnd names the parent, which gets the
  // notifications.
  ti->uId = static_cast<UINT_PTR>(static_cast<std::uint32_t>(button));
  ti->lpszText = const_cast<LPSTR>("Start recording");
  if (SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(ti))) return tip;
  DestroyWindow(tip);
  return HWND();
}

TEST(ToolTip, ShowsAfterTheInitialDelayAndPopsAfterTheAutoPopDelay) {
  dvr::testing::VirtualClock clock;
  ControlParent parent;
  HWND button = parent.Add(WC_BUTTON, "Record", BS_PUSHBUTTON, 10, 10, 80, 24, 60);
  TOOLINFO ti{};
  HWND tip = TipFor(parent, button, TTF_IDISHWND, &ti);
  ASSERT_TRUE(tip);
  SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 300);
  SendMessage(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2000);

  MSG move{button, WM_MOUSEMOVE, 0, dvr::testing::Pt(5, 5), 0, {}};
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  // One millisecond short of the initial delay, then the missing one, to pin down the moment the
  // tip appears.
  dvr::clock::Advance(299);
  dvr::testing::PumpInput();
  EXPECT_FALSE(IsWindowVisible(tip));
  dvr::clock::Advance(1);
  dvr::testing::PumpInput();
  EXPECT_TRUE(IsWindowVisible(tip));
  char text[64] = {};
  // TTM_GETTEXT copies into the caller's memory, so lpszText has to point to a writable buffer
  // instead of the literal it held.
  ti.lpszText = text;
  SendMessage(tip, TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_STREQ(text, "Start recording");
  dvr::clock::Advance(2000);
  dvr::testing::PumpInput();
  EXPECT_FALSE(IsWindowVisible(tip));

  // A press hides it at once; an inactive tooltip shows nothing.
  ti.lpszText = const_cast<LPSTR>("Stop recording");
  SendMessage(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
  // After the automatic pop the button is still the current tool, and moves inside the same tool
  // start no timer. Going to a point outside it first makes the return count as a new entry. As
  // the tip is hidden by then, the initial 300 ms apply and not the reshow delay.
  MSG away{parent.hwnd(), WM_MOUSEMOVE, 0, dvr::testing::Pt(200, 200), 0, {}};
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  dvr::clock::Advance(300);
  dvr::testing::PumpInput();
  EXPECT_TRUE(IsWindowVisible(tip));
  MSG press{button, WM_LBUTTONDOWN, MK_LBUTTON, dvr::testing::Pt(5, 5), 0, {}};
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&press));
  EXPECT_FALSE(IsWindowVisible(tip));
  SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
  // The inactive tooltip still follows which tool the pointer is on but starts no timer, so no
  // length of waiting brings up the tip.
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  dvr::clock::Advance(1000);
  dvr::testing::PumpInput();
  EXPECT_FALSE(IsWindowVisible(tip));
  SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
  DestroyWindow(tip);
}

TEST(ToolTip, ASubclassingToolIsWatchedWithoutRelaying) {
  dvr::testing::VirtualClock clock;
  ControlParent parent;
  HWND button = parent.Add(WC_BUTTON, "Record", BS_PUSHBUTTON, 10, 10, 80, 24, 60);
  TOOLINFO ti{};
  HWND tip = TipFor(parent, button, TTF_IDISHWND | TTF_SUBCLASS, &ti);
  ASSERT_TRUE(tip);
  // Remembered to check that TTF_SUBCLASS, in spite of its name, leaves the button's window
  // procedure as it was.
  const WNDPROC own = reinterpret_cast<WNDPROC>(GetWindowLongPtr(button, GWLP_WNDPROC));

  const POINT on = dvr::testing::OnScreen(button, 5, 5);
  dvr::inject::MoveTo(on.x, on.y);
  dvr::testing::PumpInput();
  // This test sets no delays, so the default initial delay of 500 ms applies.
  dvr::clock::Advance(500);
  dvr::testing::PumpInput();
  EXPECT_TRUE(IsWindowVisible(tip)) << "the pointer resting on the button shows the tip";
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(button, GWLP_WNDPROC)), own);

  dvr::inject::ButtonDown(on.x, on.y);
  dvr::testing::PumpInput();
  EXPECT_FALSE(IsWindowVisible(tip));
  dvr::inject::ButtonUp(on.x, on.y);
  dvr::testing::PumpInput();

  // Deleted, the tool is no longer watched.
  SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  // The tool is added again without TTF_SUBCLASS. The tooltip then has a tool the pointer is on,
  // so a tip that stays away is due to the missing watch and not to an empty tool list.
  ti.uFlags = TTF_IDISHWND;
  SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  dvr::inject::MoveTo(on.x + 1, on.y);
  dvr::testing::PumpInput();
  dvr::clock::Advance(1000);
  dvr::testing::PumpInput();
  EXPECT_FALSE(IsWindowVisible(tip));
  DestroyWindow(tip);
}

TEST(Static, OnlyANotifyingStaticTakesClicks) {
  ControlParent parent;
  HWND label = parent.Add(WC_STATIC, "label", SS_LEFT, 10, 10, 80, 20, 70);
  HWND link = parent.Add(WC_STATIC, "link", SS_NOTIFY, 10, 40, 80, 20, 71);
  // Both the hit test and the button-down handling of a static look at SS_NOTIFY, so the same
  // click counts for the link and not for the label.
  dvr::testing::ClickAt(label, 5, 5);
  dvr::testing::ClickAt(link, 5, 5);
  EXPECT_EQ(parent.Count(70, STN_CLICKED), 0);
  EXPECT_EQ(parent.Count(71, STN_CLICKED), 1);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
  HWND picture = parent.Add(WC_STATIC, "", SS_BITMAP, 10, 70, 20, 20, 72);
  // The answer is the image set before, and a new static has none, hence 0.
  EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
  EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
  // The window goes first, so that it does not hold the handle of a deleted bitmap.
  DestroyWindow(picture);
  DeleteObject(bitmap);  // the caller kept it
}

}  // namespace
