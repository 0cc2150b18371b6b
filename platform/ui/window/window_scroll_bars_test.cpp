// A window's own scroll bars worked with the mouse: room taken from the
// client area, arrows, track, thumb, switched-off arrows and repeats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <condition_variable>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/display/input_injection.h"
#include "platform/gdi/system_metrics.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/window/scroll_bar.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"
#include "platform/testing/eventually.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace window_scroll_bars_test {
namespace {

[[maybe_unused]] const bool kHeadless = setenv("DVR_DISPLAY", "headless", 0) == 0;

struct Heard {
  std::vector<std::pair<int, int>> scrolls;  // code, position (thumb codes)
  std::vector<int> widths;                    // WM_SIZE
  int trackPosSeen = -1;                      // nTrackPos during the last SB_THUMBTRACK
  std::mutex lock;
  std::condition_variable changed;
};
Heard* g_heard = nullptr;

// Moves its own position as a program does on WM_VSCROLL.
LRESULT CALLBACK ScrolledProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE && g_heard) g_heard->widths.push_back(LOWORD(lParam));
  if (message != WM_VSCROLL || !g_heard) return DefWindowProc(hwnd, message, wParam, lParam);
  const int code = LOWORD(wParam), thumb = static_cast<short>(HIWORD(wParam));
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, SB_VERT, &info);
  if (code == SB_THUMBTRACK) g_heard->trackPosSeen = info.nTrackPos;
  int pos = info.nPos;
  if (code == SB_LINEDOWN) pos += 1;
  if (code == SB_PAGEDOWN) pos += static_cast<int>(info.nPage);
  if (code == SB_THUMBPOSITION) pos = thumb;
  SetScrollPos(hwnd, SB_VERT, pos, TRUE);
  {
    std::lock_guard guard(g_heard->lock);
    g_heard->scrolls.emplace_back(code, code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? thumb : 0);
  }
  g_heard->changed.notify_all();
  return 0;
}

class ScrollBars : public ::testing::Test {
 protected:
  // A 200 x 150 window at 100,100 with a 1-pixel border and both bars:
  // range 0..99, page 10. Its vertical bar's track is 100 pixels long with
  // a 10-pixel thumb, so a pixel of thumb travel is one position.
  void SetUp() override {
    g_heard = &heard_;
    cls_ = dvr::testing::RegisterTestClass("Scrolled", ScrolledProc);
    w_ = CreateWindowEx(0, cls_.c_str(), "", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 100, 100,
                        200, 150, HWND(), nullptr, nullptr, nullptr);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(w_, SB_VERT, &info, TRUE);
    dvr::testing::PumpPending();
  }
  void TearDown() override {
    DestroyWindow(w_);
    dvr::testing::PumpPending();
    g_heard = nullptr;
  }
  // The middle of the vertical bar, `y` pixels below the window's top.
  static POINT OnBar(int y) { return POINT{100 + 191, 100 + y}; }
  std::vector<std::pair<int, int>> Take() {
    dvr::testing::PumpPending();
    std::lock_guard guard(heard_.lock);
    return std::exchange(heard_.scrolls, {});
  }

  Heard heard_;
  std::string cls_;
  HWND w_;
};

using Codes = std::vector<std::pair<int, int>>;

TEST_F(ScrollBars, BarsTakeTheirRoomFromTheClientArea) {
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  RECT client{};
  GetClientRect(w_, &client);
  EXPECT_EQ(client.right, 198 - cx);
  EXPECT_EQ(client.bottom, 148 - cy);
  EXPECT_EQ(SendMessage(w_, WM_NCHITTEST, 0, MAKELPARAM(291, 160)), HTVSCROLL);
  EXPECT_EQ(SendMessage(w_, WM_NCHITTEST, 0, MAKELPARAM(150, 241)), HTHSCROLL);

  ASSERT_TRUE(ShowScrollBar(w_, SB_VERT, FALSE));
  GetClientRect(w_, &client);
  EXPECT_EQ(client.right, 198);
  ASSERT_FALSE(heard_.widths.empty());
  EXPECT_EQ(heard_.widths.back(), 198) << "the window hears its new client size";
  EXPECT_EQ(SendMessage(w_, WM_NCHITTEST, 0, MAKELPARAM(291, 160)), HTCLIENT);
}

TEST_F(ScrollBars, ArrowsTrackAndThumbSendTheirCodes) {
  dvr::inject::Click(OnBar(125).x, OnBar(125).y);  // the lower arrow
  EXPECT_EQ(Take(), (Codes{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(GetScrollPos(w_, SB_VERT), 1);

  dvr::inject::Click(OnBar(100).x, OnBar(100).y);  // the track below the thumb
  EXPECT_EQ(Take(), (Codes{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(GetScrollPos(w_, SB_VERT), 11);

  // The thumb now spans 28..38 below the window's top: drag it 30 down.
  dvr::inject::Drag(OnBar(33), OnBar(63), 3);
  const Codes got = Take();
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[got.size() - 2], (std::pair<int, int>{SB_THUMBPOSITION, 41}));
  EXPECT_EQ(got.back().first, SB_ENDSCROLL);
  for (size_t i = 0; i + 2 < got.size(); ++i) EXPECT_EQ(got[i].first, SB_THUMBTRACK);
  EXPECT_EQ(got[got.size() - 3].second, 41);
  EXPECT_EQ(heard_.trackPosSeen, 41) << "GetScrollInfo follows the thumb while it moves";
  EXPECT_EQ(GetScrollPos(w_, SB_VERT), 41);

  // Dragged far below the bar, the thumb stops at the last position.
  dvr::inject::Drag(OnBar(66), OnBar(400), 2);
  EXPECT_EQ(Take().back(), (std::pair<int, int>{SB_ENDSCROLL, 0}));
  EXPECT_EQ(GetScrollPos(w_, SB_VERT), 90);
}

TEST_F(ScrollBars, SwitchedOffArrowsAndHiddenThumbsDoNothing) {
  ASSERT_TRUE(EnableScrollBar(w_, SB_VERT, ESB_DISABLE_RTDN));
  dvr::inject::Click(OnBar(125).x, OnBar(125).y);
  EXPECT_TRUE(Take().empty());
  EnableScrollBar(w_, SB_VERT, ESB_ENABLE_BOTH);

  SCROLLINFO all{sizeof all, SIF_PAGE, 0, 0, 100, 0, 0};  // the page covers the range: no thumb
  SetScrollInfo(w_, SB_VERT, &all, TRUE);
  dvr::inject::Click(OnBar(60).x, OnBar(60).y);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ScrollBars, AHeldArrowRepeatsOnTheClock) {
  dvr::testing::VirtualClock clock;
  // The operator keeps the button down while time passes, then lets go.
  std::thread hand([this] {
    std::unique_lock guard(heard_.lock);
    heard_.changed.wait(guard, [&] { return heard_.scrolls.size() >= 1; });
    guard.unlock();
    // The bar's loop waits for its first repeat: let that time come.
    if (!dvr::testing::Eventually([] { return dvr::clock::NextDeadline() != dvr::clock::kNever; })) {
      ADD_FAILURE() << "the bar's loop never waited for its repeat";
      return;
    }
    dvr::clock::Advance(dvr::clock::NextDeadline() - dvr::clock::MonotonicMs());
    guard.lock();
    heard_.changed.wait(guard, [&] { return heard_.scrolls.size() >= 2; });
    guard.unlock();
    dvr::inject::ButtonUp(OnBar(125).x, OnBar(125).y);
  });
  dvr::inject::ButtonDown(OnBar(125).x, OnBar(125).y);
  const Codes got = Take();
  hand.join();
  EXPECT_EQ(got, (Codes{{SB_LINEDOWN, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
}

}  // namespace
}  // namespace window_scroll_bars_test
