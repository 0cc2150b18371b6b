// The SDL back end, run under a virtual X server (ctest's
// platform_display_sdl_smoke); skipped in headless runs.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/display/display.h"
#include "platform/display/sdl_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/eventually.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/ui_test_support.h"

// After the platform's headers: Xlib's macros (None, Bool, Status) would
// clash with them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

POINT g_down{-1, -1};

LRESULT CALLBACK Red(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) g_down = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A visible popup of a class of its own, filled with `colour`; null when it
// could not be made.
HWND ShowPopup(const char* className, WNDPROC proc, COLORREF colour, const char* title, RECT at) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.hbrBackground = CreateSolidBrush(colour);
  wc.lpszClassName = className;
  if (!RegisterClass(&wc)) return HWND();
  return CreateWindowEx(0, className, title, WS_POPUP | WS_VISIBLE, at.left, at.top, at.right - at.left,
                        at.bottom - at.top, HWND(), nullptr, nullptr, nullptr);
}

// Pumps until `done` or five seconds.
template <typename F>
bool PumpUntil(F done) {
  return dvr::PumpUntil(done, dvr::clock::MonotonicMs() + 5000) == dvr::PumpResult::kDone;
}

// Paints `rect` of `w` in `colour` outside a paint, as a live picture does.
void FillOutsidePaint(HWND w, const RECT& rect, COLORREF colour) {
  HDC dc = GetDC(w);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  ReleaseDC(w, dc);
}

TEST(SdlDisplay, ShowsAWindowAndTakesItsClicks) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  HWND w = ShowPopup("SdlRed", Red, RGB(255, 0, 0), "smoke", RECT{10, 10, 50, 40});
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

// Parts painted apart, one after the other, each reach the screen: the
// display presents them as separate areas within one refresh.
TEST(SdlDisplay, PartsPaintedApartAllReachTheScreen) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  HWND w = ShowPopup("SdlParts", DefWindowProc, RGB(0, 0, 0), "parts", RECT{140, 10, 220, 70});
  ASSERT_TRUE(w);
  std::vector<std::uint32_t> pixels;
  SIZE size{};
  ASSERT_TRUE(PumpUntil([&] { return dvr::display::SdlReadWindow(w, &pixels, &size) && size.cx == 80; }));
  struct Part {
    RECT rect;
    COLORREF colour;
    std::uint32_t shown;
  };
  const Part parts[] = {{{2, 2, 8, 8}, RGB(255, 0, 0), 0xFF0000u},
                        {{70, 50, 78, 58}, RGB(0, 255, 0), 0x00FF00u},
                        {{40, 2, 46, 6}, RGB(0, 0, 255), 0x0000FFu}};
  for (const Part& p : parts) FillOutsidePaint(w, p.rect, p.colour);
  const auto at = [&](LONG x, LONG y) { return pixels[static_cast<std::size_t>(y) * 80 + x] & 0xFFFFFF; };
  // The display thread presents them by itself: nothing to pump.
  ASSERT_TRUE(dvr::testing::Eventually([&] {
    if (!dvr::display::SdlReadWindow(w, &pixels, &size) || size.cx != 80 || size.cy != 60) return false;
    for (const Part& p : parts) {
      if (at(p.rect.left, p.rect.top) != p.shown || at(p.rect.right - 1, p.rect.bottom - 1) != p.shown) return false;
    }
    return true;
  }));
  // What lies between them stays as it was.
  EXPECT_EQ(at(20, 30), 0u);
  DestroyWindow(w);
}

// Paints go straight onto SDL's window surface once it holds the window;
// a change of size makes SDL replace that surface, and what is painted
// after it still reaches the screen, at the new size.
TEST(SdlDisplay, PaintsReachTheScreenAfterAChangeOfSize) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  HWND w = ShowPopup("SdlResized", DefWindowProc, RGB(0, 0, 0), "resized", RECT{240, 10, 320, 70});
  ASSERT_TRUE(w);
  std::vector<std::uint32_t> pixels;
  SIZE size{};
  const auto shows = [&](LONG width, LONG x, LONG y, std::uint32_t colour) {
    return dvr::display::SdlReadWindow(w, &pixels, &size) && size.cx == width &&
           (pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) == colour;
  };
  ASSERT_TRUE(PumpUntil([&] { return dvr::display::SdlReadWindow(w, &pixels, &size) && size.cx == 80; }));
  FillOutsidePaint(w, RECT{2, 2, 8, 8}, RGB(255, 0, 0));
  ASSERT_TRUE(dvr::testing::Eventually([&] { return shows(80, 4, 4, 0xFF0000u); }));
  for (const SIZE next : {SIZE{120, 90}, SIZE{60, 40}}) {
    SetWindowPos(w, nullptr, 0, 0, next.cx, next.cy, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(PumpUntil([&] { return dvr::display::SdlReadWindow(w, &pixels, &size) && size.cx == next.cx; }));
    FillOutsidePaint(w, RECT{next.cx - 8, next.cy - 8, next.cx - 2, next.cy - 2}, RGB(0, 255, 0));
    EXPECT_TRUE(dvr::testing::Eventually([&] { return shows(next.cx, next.cx - 4, next.cy - 4, 0x00FF00u); }))
        << next.cx << " x " << next.cy;
    EXPECT_EQ(size.cy, next.cy);
  }
  DestroyWindow(w);
}

// A window's text reaches its SDL window once the window is painted: a
// paint no longer brings the whole window in line with the display. The
// paint may go to the screen by its own present or by anything else that
// presents the window first (here a read of what it shows); either way the
// new text follows.
TEST(SdlDisplay, ANewTitleFollowsWithTheNextPaint) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  int round = 0;
  for (const bool readAtOnce : {false, true}) {
    SCOPED_TRACE(readAtOnce ? "presented by a read" : "presented by itself");
    const std::string className = "SdlTitle" + std::to_string(++round);
    HWND w = ShowPopup(className.c_str(), DefWindowProc, RGB(0, 0, 0), "first", RECT{240, 10, 280, 40});
    ASSERT_TRUE(w);
    std::string title;
    ASSERT_TRUE(PumpUntil([&] { return dvr::display::SdlWindowTitle(w, &title) && title == "first"; }));
    ASSERT_TRUE(SetWindowText(w, "second"));
    HDC dc = GetDC(w);
    RECT spot{1, 1, 5, 5};
    FillRect(dc, &spot, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(w, dc);
    if (readAtOnce) {
      std::vector<std::uint32_t> pixels;
      SIZE size{};
      ASSERT_TRUE(dvr::display::SdlReadWindow(w, &pixels, &size));
    }
    EXPECT_TRUE(dvr::testing::Eventually([&] { return dvr::display::SdlWindowTitle(w, &title) && title == "second"; }))
        << title;
    DestroyWindow(w);
  }
}

// The colour the X server shows at a point of the screen, as 0xRRGGBB.
unsigned long ScreenColour(Display* x, int at, int y) {
  XImage* image = XGetImage(x, DefaultRootWindow(x), at, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0ul;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

// Pumps this thread's messages (the windows paint) until `done`, which
// watches the screen, or five seconds.
template <typename F>
bool ScreenShows(F done) {
  const std::uint64_t until = dvr::clock::MonotonicMs() + 5000;
  while (!done()) {
    if (dvr::clock::MonotonicMs() > until) return false;
    dvr::PumpFor(2);
  }
  return true;
}

// A window uncovered shows its own picture again on the screen, also what
// was painted of it while it was covered, while paints of another part keep
// coming. (Where the X server keeps no copy of the covered part, as for the
// setup program's popups, only a present of the whole window brings it
// back: a present of the parts painted since the last one left a closed
// combo box list's pixels on the mail popup. This server keeps one for
// these windows, so here the case passes either way.)
TEST(SdlDisplay, AnUncoveredWindowShowsItsOwnPictureAgain) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  HWND below = ShowPopup("SdlBelow", DefWindowProc, RGB(255, 0, 0), "below", RECT{300, 300, 400, 400});
  ASSERT_TRUE(below);
  ASSERT_TRUE(ScreenShows([&] { return ScreenColour(x, 350, 350) == 0xFF0000u; }));
  auto fill = [&](RECT area, COLORREF c) {
    HDC dc = GetDC(below);
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    ReleaseDC(below, dc);
  };
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
  wc.lpszClassName = "SdlAbove";
  ASSERT_TRUE(RegisterClass(&wc));
  const COLORREF painted[] = {RGB(0, 255, 0), RGB(255, 255, 0), RGB(0, 255, 255)};
  for (const COLORREF colour : painted) {
    const unsigned long shown = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    SCOPED_TRACE(shown);
    // A window opens over it, as a dropped list does.
    HWND above = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "SdlAbove", "", WS_POPUP | WS_VISIBLE, 320, 320, 60,
                                60, HWND(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(above);
    ASSERT_TRUE(ScreenShows([&] { return ScreenColour(x, 350, 350) == 0x0000FFu; }));
    // Painted where the upper window covers it, then the upper window goes
    // while paints of a corner keep coming.
    fill(RECT{30, 30, 70, 70}, colour);
    DestroyWindow(above);
    for (int paint = 0; paint < 50; ++paint) {
      fill(RECT{0, 0, 4, 4}, paint % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ScreenShows([&] { return ScreenColour(x, 350, 350) == shown; })) << std::hex << ScreenColour(x, 350, 350);
  }
  DestroyWindow(below);
  XCloseDisplay(x);
}

// Threads of this process whose name starts with `prefix`.
int ThreadsNamed(const std::string& prefix) {
  int count = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return -1;
  while (dirent* e = readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) ++count;
  }
  closedir(tasks);
  return count;
}

// The virtual X server has no graphics processor: the window is shown
// through its surface as it is, and no CPU rasterizer threads are left
// running behind it.
TEST(SdlDisplay, WithoutAGraphicsProcessorNoRasterizerThreadsRun) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  EXPECT_FALSE(dvr::display::SdlPresentsThroughGpu());
  HWND w = ShowPopup("SdlBlue", DefWindowProc, RGB(0, 0, 255), "cpu", RECT{60, 10, 124, 58});
  ASSERT_TRUE(w);
  std::vector<std::uint32_t> pixels;
  SIZE size{};
  ASSERT_TRUE(PumpUntil([&] {
    return dvr::display::SdlReadWindow(w, &pixels, &size) && size.cx == 64 && size.cy == 48 &&
           (pixels[64 * 47 + 63] & 0xFFFFFF) == 0x0000FFu;
  }));
  EXPECT_EQ(ThreadsNamed("llvmpipe"), 0);
  DestroyWindow(w);
}

TEST(SdlDisplay, KnowsTheRasterizersThatDrawOnTheCpu) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI Intel(R) HD Graphics 620 (KBL GT2)", false},
      {"Software Rasterizer", true},
      {"Mesa X11 SWRAST", true},
      {"GDI Generic", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"NVIDIA GeForce GTX 1050/PCIe/SSE2", false},
      {"", false},
      {nullptr, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dvr::display::IsSoftwareGlRenderer(c.renderer), c.software) << (c.renderer ? c.renderer : "(none)");
  }
}

}  // namespace
