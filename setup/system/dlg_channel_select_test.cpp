// The channel selection popup with the default skin, driven by clicks and
// keys: its layout for a few channel counts, OK, Close, tick all, clear all.
#include "setup/system/dlg_channel_select.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/display/input_injection.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_panel.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {

// The default skin: a box cell of 90 x 22, buttons 28 high, Close and OK
// 80 wide, clear all and tick all 90 wide.
constexpr int kCellW = 90;
constexpr int kCellH = 22;
constexpr int kButtonH = 28;

using ChannelPopupTest = PopupTest;

// Starts with values that OK never writes, a count of -1 and flags of 7, so an entry the popup has
// touched can be told from one it left alone. The array has one entry more than the 32 boxes.
struct Flags {
  int count = -1;
  std::array<int, 33> flag{};
  Flags() { flag.fill(7); }
};

// The expected rectangles come from the skin's sizes. With 16 channels there are 4 rows, so the
// window is 4 * 90 + 46 = 406 wide and 28 + 4 * 30 + 37 = 185 high; 5 channels need 2 rows and a
// height of 125. Without channels the size is 394 x 82.
TEST_F(ChannelPopupTest, LayoutFollowsTheChannelCountAndTheSkinCell) {
  struct Case {
    int channels;
    int rows;
  };
  for (const Case c : {Case{16, 4}, Case{5, 2}, Case{0, 0}}) {
    SCOPED_TRACE(c.channels);
    Scripted<CDlgChannelSelect> popup;
    popup.SetChannelCount(c.channels);
    Flags flags;
    popup.SetSelection(&flags.count, flags.flag.data());
    popup.steps = {[&](auto& p) {
      const int W = c.rows ? 4 * kCellW + 46 : 394;
      const int H = c.rows ? kButtonH + c.rows * (kCellH + 8) + 37 : 82;
      EXPECT_EQ(WindowSize(&p), CRect(0, 0, W, H));
      // Runs over all 32 places, not just the count, so that a box built beyond the count is
      // caught too.
      for (int n = 1; n <= 32; ++n) {
        if (n > c.channels) {
          EXPECT_EQ(p.GetBox(n), nullptr) << n;
          continue;
        }
        ASSERT_NE(p.GetBox(n), nullptr) << n;
        // Channels count from 1, columns and rows from 0: channel 6 lies in column 1 of row 1,
        // with its left edge at 112 and its top at 50.
        const int col = (n - 1) % 4;
        const int row = (n - 1) / 4;
        EXPECT_EQ(ClientRectOf(&p, p.GetBox(n)),
                  CRect(20 + col * 92, 20 + row * 30, 20 + col * 92 + kCellW, 20 + row * 30 + kCellH))
            << n;
        EXPECT_EQ(p.GetBox(n)->GetDlgCtrlID(), 9005 + n);
        CString caption;
        p.GetBox(n)->GetWindowText(caption);
        EXPECT_EQ(std::string(caption.GetString()), SkinText(kTextChannel) + " " + std::to_string(n));
      }
      ASSERT_NE(p.GetPanel(), nullptr);
      EXPECT_EQ(ClientRectOf(&p, p.GetPanel()), CRect(11, 11, W - 11, H - kButtonH - 16));
      // The buttons are measured from the right edge, 2 pixels apart, so they keep their place in
      // the corner whatever the window's width.
      EXPECT_EQ(ClientRectOf(&p, p.GetButton(kChannelCloseId)), CRect(W - 91, H - 36, W - 11, H - 8));
      EXPECT_EQ(ClientRectOf(&p, p.GetButton(kChannelOkId)), CRect(W - 173, H - 36, W - 93, H - 8));
      EXPECT_EQ(ClientRectOf(&p, p.GetButton(kChannelClearId)), CRect(W - 265, H - 36, W - 175, H - 8));
      EXPECT_EQ(ClientRectOf(&p, p.GetButton(kChannelTickAllId)), CRect(W - 357, H - 36, W - 267, H - 8));
    }};
    // No step presses a button, so the popup is still open when the steps run out, and the
    // opener's count must still be -1.
    EXPECT_EQ(popup.DoModal(), kStayedOpen);
    EXPECT_EQ(flags.count, -1);
  }
}

TEST_F(ChannelPopupTest, TickAllThenOkWritesTheCountedFlagsOnly) {
  Scripted<CDlgChannelSelect> popup;
  popup.SetChannelCount(5);
  Flags flags;
  // Entry n - 1 belongs to channel n, so this ticks channel 2.
  flags.flag[1] = 1;
  popup.SetSelection(&flags.count, flags.flag.data());
  popup.steps = {
      [](auto& p) {
        EXPECT_FALSE(Ticked(p.GetBox(1)));  // 7 is no tick
        EXPECT_TRUE(Ticked(p.GetBox(2)));
        ClickOn(p.GetButton(kChannelTickAllId));
      },
      [](auto& p) {
        for (int n = 1; n <= 5; ++n) EXPECT_TRUE(Ticked(p.GetBox(n))) << n;
        ClickOn(p.GetBox(3));  // untick one by hand
      },
      [](auto& p) { ClickOn(p.GetButton(kChannelOkId)); },
  };
  EXPECT_EQ(popup.DoModal(), IDOK);
  // Five ticked less the one unticked by hand. The sixth entry lies beyond the count of 5 and
  // keeps its 7.
  EXPECT_EQ(flags.count, 4);
  EXPECT_EQ((std::array<int, 6>{flags.flag[0], flags.flag[1], flags.flag[2], flags.flag[3], flags.flag[4],
                                flags.flag[5]}),
            (std::array<int, 6>{1, 1, 0, 1, 1, 7}));
}

TEST_F(ChannelPopupTest, ClearAllThenOkAndZeroChannelsWriteNoFlag) {
  Scripted<CDlgChannelSelect> popup;
  popup.SetChannelCount(3);
  Flags flags;
  flags.flag = {};
  flags.flag[0] = flags.flag[1] = flags.flag[2] = flags.flag[3] = 1;
  popup.SetSelection(&flags.count, flags.flag.data());
  popup.steps = {[](auto& p) { ClickOn(p.GetButton(kChannelClearId)); },
                 [](auto& p) { ClickOn(p.GetButton(kChannelOkId)); }};
  EXPECT_EQ(popup.DoModal(), IDOK);
  EXPECT_EQ(flags.count, 0);
  EXPECT_EQ(flags.flag[0] + flags.flag[1] + flags.flag[2], 0);
  // The fourth entry was set to 1 before but belongs to no box of this popup, so clearing must not
  // reach it.
  EXPECT_EQ(flags.flag[3], 1);

  // With no boxes OK still reports a result: the count goes from -1 to 0 while the first flag
  // stays 7.
  Scripted<CDlgChannelSelect> none;
  none.SetChannelCount(0);
  Flags untouched;
  none.SetSelection(&untouched.count, untouched.flag.data());
  none.steps = {[](auto& p) { ClickOn(p.GetButton(kChannelOkId)); }};
  EXPECT_EQ(none.DoModal(), IDOK);
  EXPECT_EQ(untouched.count, 0);
  EXPECT_EQ(untouched.flag[0], 7);
}

TEST_F(ChannelPopupTest, CloseEnterAndEscapeLeaveTheOpenersValues) {
  Scripted<CDlgChannelSelect> popup;
  popup.SetChannelCount(8);
  Flags flags;
  popup.SetSelection(&flags.count, flags.flag.data());
  bool stillOpen = false;
  popup.steps = {
      [](auto& p) {
        ClickOn(p.GetBox(1));
        ClickOn(p.GetBox(8));
      },
      [](auto& p) {
        EXPECT_TRUE(Ticked(p.GetBox(8)));
        // The focus goes to the popup itself, so that the key is aimed at the dialog and not at
        // one of its boxes.
        p.SetFocus();
        dvr::inject::PressKey(VK_RETURN);
      },
      [](auto&) { dvr::inject::PressKey(VK_ESCAPE); },
      [&](auto& p) {
        // Reached only if neither key ended the popup. The result alone would not show it, since
        // an Escape that cancelled the dialog would give IDCANCEL as well.
        stillOpen = true;
        EXPECT_TRUE(Ticked(p.GetBox(1)));
        ClickOn(p.GetButton(kChannelCloseId));
      },
  };
  EXPECT_EQ(popup.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillOpen);
  Flags fresh;
  EXPECT_EQ(flags.count, fresh.count);
  EXPECT_EQ(flags.flag, fresh.flag);
}

TEST_F(ChannelPopupTest, CountsOutsideTheBoxesAreClamped) {
  Scripted<CDlgChannelSelect> popup;
  popup.SetChannelCount(40);
  // Longer than the 32 boxes, so a write past the clamped count would land inside the array and
  // show in entry 32.
  std::array<int, 40> flags{};
  int count = -1;
  popup.SetSelection(&count, flags.data());
  popup.steps = {[](auto& p) {
                   EXPECT_EQ(p.GetChannelCount(), 32);
                   EXPECT_NE(p.GetBox(32), nullptr);
                   ClickOn(p.GetButton(kChannelTickAllId));
                 },
                 [](auto& p) { ClickOn(p.GetButton(kChannelOkId)); }};
  EXPECT_EQ(popup.DoModal(), IDOK);
  EXPECT_EQ(count, 32);
  EXPECT_EQ(flags[31], 1);
  EXPECT_EQ(flags[32], 0);

  CDlgChannelSelect negative;
  negative.SetChannelCount(-3);
  EXPECT_EQ(negative.GetChannelCount(), 0);
}

}  // namespace
}  // namespace corvane::system::testing
