// The tooltip window under virtual time: when it shows, where, how large
// and when it hides.
#include "setup/controls/tool_tip_wnd.h"

#include "platform/base/clock.h"
#include "platform/ui/ui_test_support.h"
#include "setup/controls/skin_test_window.h"

namespace corvane::controls::testing {
namespace {

// Gives each test a tip with two separate tools, owned by a visible window. The clock is declared
// first, so virtual time is in force before either window exists and outlasts both.
class ToolTipWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tip.Create(&owner));
    tip.AddTool(10, 10, 110, 60, "First");
    // Three lines with the longest last, so measuring only the first would be noticed.
    tip.AddTool(200, 10, 300, 60, "Second tool\r\nx\r\nthe longest line");
  }
  void TearDown() override {
    tip.DestroyWindow();
    SkinTestWindow::Pump();
    // Drops the temporary CWnd objects that MFC made for handles during the test.
    CWnd::DeleteTempMap();
  }
  // Lets `ms` pass and handles what it brings.
  static void Rest(int ms) {
    // Advancing the clock only makes the timer due; the pump delivers its WM_TIMER.
    dvr::clock::Advance(static_cast<std::uint64_t>(ms));
    SkinTestWindow::Pump();
  }
  // Asks both the tip's own flag and the real window, so the two must agree.
  bool Shown() { return tip.IsTipVisible() && tip.IsWindowVisible(); }

  dvr::testing::VirtualClock clock;
  SkinTestWindow owner;
  CToolTipWnd tip;
};

TEST_F(ToolTipWndTest, ShowsAfterTheDelayAndMovingRestartsIt) {
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(tip.GetWindow(GW_OWNER), &owner);
  tip.RelayMouse(50, 30);
  // 999 ms and then 1 ms more pin the default delay to exactly 1000.
  Rest(999);
  EXPECT_FALSE(Shown());
  Rest(1);
  EXPECT_TRUE(Shown());

  tip.RelayMouse(51, 30);  // within the same tool
  EXPECT_FALSE(Shown());
  Rest(999);
  EXPECT_FALSE(Shown());
  Rest(1);
  EXPECT_TRUE(Shown());

  tip.SetDelay(300);
  tip.RelayMouse(52, 30);
  Rest(300);
  EXPECT_TRUE(Shown());
}

TEST_F(ToolTipWndTest, EdgesBelongToNoToolAndLeavingHides) {
  // One point on each side of the first tool: left, right, top, bottom.
  for (POINT edge : {POINT{10, 30}, POINT{110, 30}, POINT{50, 10}, POINT{50, 60}}) {
    tip.RelayMouse(edge.x, edge.y);
    Rest(1000);
    EXPECT_EQ(tip.GetCurrentTool(), CToolTipWnd::kNoTool) << edge.x << "," << edge.y;
    EXPECT_FALSE(Shown());
  }
  tip.RelayMouse(50, 30);
  Rest(1000);
  ASSERT_TRUE(Shown());
  tip.RelayMouse(150, 30);  // between the tools
  EXPECT_FALSE(Shown());
  // Twice the delay, to show that no timer was left running.
  Rest(2000);
  EXPECT_FALSE(Shown());
  // Leaving hides the tip but keeps the index of the last tool entered.
  EXPECT_EQ(tip.GetCurrentTool(), 0);

  tip.RelayMouse(250, 30);
  Rest(1000);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(tip.GetCurrentTool(), 1);
}

TEST_F(ToolTipWndTest, TheBoxStandsAtThePointSizedToItsLongestLineBeforeItShows) {
  tip.RelayMouse(250, 30);
  Rest(1000);
  ASSERT_TRUE(Shown());
  CClientDC dc(&tip);
  CFont font;
  // Must match the tip's default height and face, or the expected box would differ.
  font.CreateFont(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
  CFont* old = dc.SelectObject(&font);
  const CSize longest = dc.GetTextExtent("the longest line", 16);
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  dc.SelectObject(old);

  CRect box;
  tip.GetWindowRect(&box);
  // The text starts at (250, 30); the border moves the left and top out to 249 and 29, and adds
  // one pixel on the right and bottom.
  EXPECT_EQ(box, CRect(249, 29, 251 + longest.cx, 31 + 3 * metrics.tmHeight)) << "three lines, one pixel around";
  EXPECT_EQ(dvr::testing::PumpPending(), 0) << "painting does not move the window again";
}

TEST_F(ToolTipWndTest, NothingHappensWithoutAWindowOrBeforeAnyTool) {
  CToolTipWnd bare;
  bare.AddTool(0, 0, 100, 100, "x");
  // Inside the tool, yet without a window the call returns before searching.
  bare.RelayMouse(50, 50);
  EXPECT_EQ(bare.GetCurrentTool(), CToolTipWnd::kNoTool);

  tip.RelayMouse(0, 0);  // the starting point, no tool yet
  Rest(1000);
  EXPECT_FALSE(Shown());
  // A paint before any tool was entered draws only the empty box.
  tip.ShowWindow(SW_SHOW);
  // Paints at once, so the pixels can be read without pumping.
  tip.UpdateWindow();
  // Both points lie in the 10 by 10 box from Create: one in the white background, one on the black
  // frame.
  EXPECT_EQ(SkinTestWindow::PixelAt(tip, 5, 5), RGB(255, 255, 255));
  EXPECT_EQ(SkinTestWindow::PixelAt(tip, 0, 0), RGB(0, 0, 0));
}

}  // namespace
}  // namespace corvane::controls::testing
