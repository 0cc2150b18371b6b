// Moving windows with the mouse, the pointer's clip rectangle, z-order and
// DefWindowProc's control colours, driven by injected input.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/input_injection.h"
#include "platform/base/rect_functions.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"
#include "platform/ui/window/window_move.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace window_move_test {
namespace {

// The last argument 0 leaves a DVR_DISPLAY that is already set alone, so a run can choose another
// display. As a namespace-scope initializer it takes effect before the tests run.
[[maybe_unused]] const bool kHeadless = setenv("DVR_DISPLAY", "headless", 0) == 0;

// PageProc appends to this and SetUp empties it; the tests check the order of its entries.
std::vector<std::string> g_log;

// A borderless page: a press anywhere on its body drags it, as the
// suite's pages ask with SC_MOVE | HTCAPTION.
LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // SendMessage comes back only when the drag has ended, so "drag over" is logged after
      // "exit".
      SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
      g_log.push_back("drag over");
      return 0;
    case WM_ENTERSIZEMOVE:
      g_log.push_back("enter");
      return 0;
    case WM_EXITSIZEMOVE:
      g_log.push_back("exit");
      return 0;
    case WM_APP:
      g_log.push_back("posted");
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Fixture that registers a page class for each test and destroys the top-level windows created
// through Make. A test may put another class name in cls_ before it calls Make.
class WindowMove : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    cls_ = dvr::testing::RegisterTestClass("Page", PageProc);
  }
  void TearDown() override {
    // The clip rectangle does not belong to a window, so it is lifted here even when a failed
    // assertion ended the test before its own reset.
    ClipCursor(nullptr);
    for (HWND w : made_) DestroyWindow(w);
    // Handles what is still queued, so that it does not run into the next test.
    dvr::testing::PumpPending();
  }
  HWND Make(DWORD style, int x, int y, int cx, int cy, HWND parent = HWND()) {
    HWND w = CreateWindowEx(0, cls_.c_str(), "page", style | WS_VISIBLE, x, y, cx, cy, parent, nullptr, nullptr,
                            nullptr);
    // Children are left out because destroying the parent destroys them too.
    if (!parent) made_.push_back(w);
    return w;
  }
  static RECT Where(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
  }

  std::string cls_;
  std::vector<HWND> made_;
};

TEST_F(WindowMove, CaptionDragFollowsThePointerEvenOffTheWindow) {
  // With DefWindowProc as the whole procedure, the drag can come only from the default handling of
  // a caption press.
  cls_ = dvr::testing::RegisterTestClass("Plain", DefWindowProc);
  HWND w = Make(WS_POPUP | WS_CAPTION, 100, 100, 200, 150);
  const POINT caption{150, 108};
  // The drag depends on this point being caption, 8 pixels below the window's top edge, so that is
  // settled first.
  ASSERT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);

  // The later moves and the release land outside where the window was.
  dvr::inject::Drag(caption, POINT{450, 408}, 6);
  dvr::testing::PumpPending();

  const RECT r = Where(w);
  // The pointer goes 300 right and 300 down, so 100 + 300 = 400 on both axes.
  EXPECT_EQ(r.left, 400);
  EXPECT_EQ(r.top, 400);
  EXPECT_EQ(r.right - r.left, 200) << "a move keeps the size";
  EXPECT_FALSE(GetCapture()) << "the move gives the capture back";

  // A press on the client area moves nothing.
  dvr::inject::Drag(POINT{500, 500}, POINT{520, 520});
  dvr::testing::PumpPending();
  // The window now spans 400 to 600 across and 400 to 550 down, so the press at (500, 500) did hit
  // it, below the caption.
  EXPECT_EQ(Where(w).left, 400);
}

TEST_F(WindowMove, BodyDragBySysCommandRunsToTheReleaseAndKeepsOtherMessagesFlowing) {
  HWND w = Make(WS_POPUP, 10, 10, 100, 80);
  dvr::inject::ButtonDown(50, 50);
  dvr::inject::MoveTo(60, 55);
  PostMessage(w, WM_APP, 0, 0);  // queued behind the press
  dvr::inject::MoveTo(90, 70);
  dvr::inject::ButtonUp(90, 70);
  // All the input is queued before anything is handled. The press starts the move loop inside its
  // own handler, so the loop itself has to take the later moves, the posted message and the
  // release.
  dvr::testing::PumpPending();

  // The pointer went from (50, 50) to (90, 70), which puts the window at 10 + 40 = 50 and 10 + 20
  // = 30.
  EXPECT_EQ(Where(w).left, 50);
  EXPECT_EQ(Where(w).top, 30);
  // Stops the test before the indexing below could reach outside a short log.
  ASSERT_GE(g_log.size(), 3u);
  EXPECT_EQ(g_log.front(), "enter");
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "posted"), g_log.end()) << "the move loop dispatches";
  EXPECT_EQ(g_log[g_log.size() - 2], "exit");
  EXPECT_EQ(g_log.back(), "drag over") << "SendMessage returns when the drag ends";
}

TEST_F(WindowMove, EscapePutsTheWindowBackAndAChildMovesInsideItsParent) {
  HWND w = Make(WS_POPUP, 10, 10, 100, 80);
  // Keys go to the window with the focus, not to the one under the pointer, so the window is
  // brought to the foreground before Escape is injected.
  SetForegroundWindow(w);
  dvr::inject::ButtonDown(20, 20);
  dvr::inject::MoveTo(70, 70);
  dvr::inject::PressKey(VK_ESCAPE);
  dvr::inject::ButtonUp(70, 70);
  dvr::testing::PumpPending();
  // The move to (70, 70) asked for position 60; Escape returns it to 10, and the release that
  // follows must not move it again.
  EXPECT_EQ(Where(w).left, 10);
  EXPECT_EQ(Where(w).top, 10);

  HWND parent = Make(WS_POPUP, 200, 200, 300, 300);
  HWND child = Make(WS_CHILD, 20, 20, 50, 50, parent);
  // The child's corner is at 200 + 20 = 220 on screen, so the press at 230 lands on it. Moving by
  // (30, 10) takes it from (20, 20) to (50, 30) inside the parent.
  dvr::inject::Drag(POINT{230, 230}, POINT{260, 240});
  dvr::testing::PumpPending();
  RECT r = Where(child);
  MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 30);
}

TEST_F(WindowMove, ClipCursorKeepsThePointerInside) {
  HWND w = Make(WS_POPUP, 100, 100, 100, 100);
  const RECT clip{100, 100, 200, 200};
  ASSERT_TRUE(ClipCursor(&clip));
  RECT got{};
  ASSERT_TRUE(GetClipCursor(&got));
  EXPECT_TRUE(EqualRect(&got, &clip));

  dvr::inject::MoveTo(500, 20);
  POINT p{};
  GetCursorPos(&p);
  // The right and bottom edges of the clip are exclusive, so x stops at 199, while y is raised to
  // the inclusive top, 100.
  EXPECT_EQ(p.x, 199);
  EXPECT_EQ(p.y, 100);
  // A drag of the body stops at the clip's edge too.
  dvr::inject::Drag(POINT{150, 150}, POINT{400, 150});
  dvr::testing::PumpPending();
  // The pointer gets only from 150 to 199, so the window moves by 49, from 100 to 149.
  EXPECT_EQ(Where(w).left, 149);

  ASSERT_TRUE(ClipCursor(nullptr));
  dvr::inject::MoveTo(500, 20);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 500);
  GetClipCursor(&got);
  EXPECT_EQ(got.right, GetSystemMetrics(SM_CXSCREEN));
}

TEST_F(WindowMove, BringWindowToTopPutsItAboveItsSiblings) {
  HWND parent = Make(WS_POPUP, 0, 0, 200, 200);
  HWND under = Make(WS_CHILD, 10, 10, 100, 100, parent);
  HWND over = Make(WS_CHILD, 10, 10, 100, 100, parent);
  // Later children lie below earlier ones unless told otherwise.
  const HWND before = ChildWindowFromPoint(parent, POINT{50, 50});
  ASSERT_TRUE(before == under || before == over);
  // Raising the child that was not hit makes the check independent of the starting order; raising
  // the one already on top would prove nothing.
  const HWND other = before == under ? over : under;
  ASSERT_TRUE(BringWindowToTop(other));
  EXPECT_EQ(ChildWindowFromPoint(parent, POINT{50, 50}), other);
  // GW_CHILD gives the child at the top of the z-order, so it must agree with the hit test.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), other);
  EXPECT_FALSE(BringWindowToTop(HWND(0x7ffffff0u)));
}

TEST(DefaultControlColors, EachKindGetsItsColoursAndBrush) {
  const std::string cls = dvr::testing::RegisterTestClass("Plain", DefWindowProc);
  // The window is never shown, since the messages are sent to it directly. It is made outside the
  // fixture, so the test destroys it itself.
  HWND w = CreateWindowEx(0, cls.c_str(), "", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr, nullptr, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  struct Case {
    UINT message;
    int text, background;
  } cases[] = {
      {WM_CTLCOLOREDIT, COLOR_WINDOWTEXT, COLOR_WINDOW},   {WM_CTLCOLORLISTBOX, COLOR_WINDOWTEXT, COLOR_WINDOW},
      {WM_CTLCOLORBTN, COLOR_BTNTEXT, COLOR_BTNFACE},      {WM_CTLCOLORSTATIC, COLOR_BTNTEXT, COLOR_BTNFACE},
      {WM_CTLCOLORDLG, COLOR_BTNTEXT, COLOR_BTNFACE},      {WM_CTLCOLORSCROLLBAR, COLOR_BTNTEXT, COLOR_BTNFACE},
  };
  for (const Case& c : cases) {
    // Text colour and background mode are reset for each case, so values left by the previous case
    // cannot satisfy the checks.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkMode(dc, TRANSPARENT);
    const LRESULT brush = SendMessage(w, c.message, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(c.background)) << c.message;
    EXPECT_EQ(GetTextColor(dc), GetSysColor(c.text)) << c.message;
    EXPECT_EQ(GetBkColor(dc), GetSysColor(c.background)) << c.message;
    EXPECT_EQ(GetBkMode(dc), OPAQUE) << c.message;
  }
  DeleteDC(dc);
  DestroyWindow(w);
}

}  // namespace
}  // namespace window_move_test
