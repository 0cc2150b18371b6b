// The SDL back end, run under a virtual X server (ctest's
// platform_display_sdl_smoke); skipped in headless runs.
#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/display/display.h"
#include "platform/display/sdl_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/paint.h"
#include "platform/ui/ui_test_support.h"

namespace {

POINT g_down{-1, -1};

LRESULT CALLBACK Red(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) g_down = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Pumps until `done` or five seconds.
template <typename F>
bool PumpUntil(F done) {
  return dvr::PumpUntil(done, dvr::clock::MonotonicMs() + 5000) == dvr::PumpResult::kDone;
}

TEST(SdlDisplay, ShowsAWindowAndTakesItsClicks) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  WNDCLASS wc{};
  wc.lpfnWndProc = Red;
  wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
  wc.lpszClassName = "SdlRed";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND w = CreateWindowEx(0, "SdlRed", "smoke", WS_POPUP | WS_VISIBLE, 10, 10, 40, 30, HWND(), nullptr, nullptr,
                          nullptr);
  ASSERT_TRUE(w);
  std::vector<std::uint32_t> pixels;
  SIZE size{};
  ASSERT_TRUE(PumpUntil([&] {
    return dvr::display::SdlReadWindow(w, &pixels, &size) && size.cx == 40 && size.cy == 30 &&
           (pixels[35 * 1 + 5] & 0xFFFFFF) == 0xFF0000u;
  }));
  ASSERT_TRUE(dvr::display::SdlPushMouseButton(w, 7, 9, true));
  ASSERT_TRUE(PumpUntil([] { return g_down.x >= 0; }));
  EXPECT_EQ(g_down.x, 7);
  EXPECT_EQ(g_down.y, 9);
  DestroyWindow(w);
}

}  // namespace
