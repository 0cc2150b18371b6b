/*
 * Checks the opacity calls, their error codes and AnimateWindow's fade against real windows. The
 * fade test runs the animation on a thread that owns the window, while the test thread advances a
 * virtual clock and polls the opacity from outside. Promises and a stage counter keep the two in
 * step, so each intermediate opacity can be checked exactly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/test_support.h"
#include "platform/ui/window/layered_window.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"
#include "platform/testing/eventually.h"

using dvr::testing::RegisterTestClass;

namespace {

// Atomic because the window's thread paints while the test thread reads the count.
std::atomic<int> g_paints{0};

// BeginPaint and EndPaint validate the window; without them WM_PAINT would keep coming.
LRESULT CountPaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    ++g_paints;
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The static registers the class once, however many windows are made. The popup lacks WS_VISIBLE,
// so it starts hidden.
HWND MakePopup(DWORD exStyle = 0) {
  static const std::string cls = RegisterTestClass("Layered", CountPaints);
  return CreateWindowEx(exStyle, cls.c_str(), "fade", WS_POPUP, 10, 10, 40, 30, HWND(), nullptr, nullptr, nullptr);
}

// Gives -1 when no opacity can be read, which no real alpha equals.
int Alpha(HWND hwnd) {
  BYTE alpha = 0;
  return GetLayeredWindowAttributes(hwnd, nullptr, &alpha, nullptr) ? alpha : -1;
}

// Waits (real time) until the window's opacity reads `alpha`.
bool OpacityBecomes(HWND hwnd, int alpha) {
  return dvr::testing::Eventually([&] { return Alpha(hwnd) == alpha; });
}

DWORD ExStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)); }

}  // namespace

TEST(LayeredWindow, ConstantOpacityNeedsTheLayeredStyle) {
  HWND plain = MakePopup();
  SetLastError(0);
  EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  HWND layered = MakePopup(WS_EX_LAYERED);
  EXPECT_FALSE(GetLayeredWindowAttributes(layered, nullptr, nullptr, nullptr));  // no opacity given yet
  ASSERT_TRUE(SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA));
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(layered, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 128);
  EXPECT_EQ(flags, LWA_ALPHA);
  // LWA_ALPHA is missing too, but the colour key is tested first and decides the error.
  EXPECT_FALSE(SetLayeredWindowAttributes(layered, 0x00FF00FFu, 0, LWA_COLORKEY));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_FALSE(SetLayeredWindowAttributes(HWND(0x7ffffff0u), 0, 1, LWA_ALPHA));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  DestroyWindow(plain);
  DestroyWindow(layered);
}

// The fade runs on the clock: with virtual time the test sees each stage.
TEST(LayeredWindow, BlendFadesInAndOutOnTheClockAndLeavesTheStyleAsItWas) {
  dvr::testing::VirtualClock virtualClock;
  std::promise<HWND> made;
  std::promise<void> goHide;
  std::atomic<int> stage{0};
  // AnimateWindow blocks and accepts only the calling thread's windows, so the owner needs a
  // thread of its own.
  std::thread owner([&] {
    HWND hwnd = MakePopup();
    made.set_value(hwnd);
    EXPECT_TRUE(AnimateWindow(hwnd, 200, AW_BLEND));
    stage = 1;
    // Holds back the second fade until the state left by the first has been checked.
    goHide.get_future().wait();
    EXPECT_TRUE(AnimateWindow(hwnd, 100, AW_BLEND | AW_HIDE));
    stage = 2;
    DestroyWindow(hwnd);
  });
  HWND hwnd = made.get_future().get();

  // Shown and painted at once, at opacity 0.
  ASSERT_TRUE(OpacityBecomes(hwnd, 0));
  EXPECT_TRUE(dvr::testing::Eventually([&] { return IsWindowVisible(hwnd) && g_paints.load() >= 1; }));
  EXPECT_TRUE(ExStyle(hwnd) & WS_EX_LAYERED);
  dvr::clock::Advance(100);
  // After 100 of 200 ms, step 10 of 20 is the last one due: 255 * 10 / 20 = 127.
  EXPECT_TRUE(OpacityBecomes(hwnd, 127));
  EXPECT_EQ(stage.load(), 0);
  dvr::clock::Advance(100);
  ASSERT_TRUE(dvr::testing::Eventually([&] { return stage.load() == 1; }));
  // The stage changes only after AnimateWindow returns, so the style has been restored by now.
  EXPECT_FALSE(ExStyle(hwnd) & WS_EX_LAYERED);
  EXPECT_TRUE(IsWindowVisible(hwnd));

  goHide.set_value();
  // The window had no opacity of its own, so hiding starts at 255. Waiting for it ensures the
  // fade's start is taken before the clock moves.
  ASSERT_TRUE(OpacityBecomes(hwnd, 255));
  dvr::clock::Advance(50);
  // Step 5 of 10 gives 128, not 127, because the division cuts the amount taken off (127.5) down
  // to 127.
  EXPECT_TRUE(OpacityBecomes(hwnd, 128));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  dvr::clock::Advance(50);
  ASSERT_TRUE(dvr::testing::Eventually([&] { return stage.load() == 2; }));
  owner.join();
}

TEST(LayeredWindow, AnimateRefusesWhatItCannotDoAndShowsPlainlyWithoutBlend) {
  HWND hwnd = MakePopup();
  SetLastError(0);
  EXPECT_FALSE(AnimateWindow(hwnd, 10, AW_BLEND | AW_HIDE));  // hidden already
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Without AW_BLEND the 200 ms are ignored and the window is visible on return.
  EXPECT_TRUE(AnimateWindow(hwnd, 200, AW_SLIDE | AW_HOR_POSITIVE));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_FALSE(AnimateWindow(hwnd, 10, AW_BLEND));  // shown already
  HWND child = CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, hwnd, nullptr, nullptr, nullptr);
  EXPECT_FALSE(AnimateWindow(child, 10, AW_BLEND));
  // The window of another thread is not animated from here.
  std::thread other([&] {
    SetLastError(0);
    // The window is visible, so hiding it would be valid on its own thread; only the thread rule
    // refuses it.
    EXPECT_FALSE(AnimateWindow(hwnd, 10, AW_BLEND | AW_HIDE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  });
  other.join();
  // A length of 0 still makes one step, due at once, and then hides the window.
  EXPECT_TRUE(AnimateWindow(hwnd, 0, AW_BLEND | AW_HIDE));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  DestroyWindow(hwnd);
}
