/*
 * Drives real splash windows and checks what a user would see: position, outline, pixels and
 * visibility. The first test goes through ShowSplashScreen, SetSplashText and CloseSplashScreen;
 * the others create CSplashScreenEx directly, with BMP files that WriteBmp makes. RunLoop stands
 * in for the message loop where timers or clicks must be handled, while the redraw checks do
 * without it, as the drawing must happen inside the call. The splashes are made with new because
 * destroying the window deletes them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/display/golden_picture.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/gdi/dc_target.h"
#include "platform/mfc/win_thread.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"
#include "setup/core/app/app_services.h"
#include "setup/core/windows/splash_screen.h"

namespace corvane::core::testing {
namespace {

std::string Golden(const char* name) { return std::string(CORVANE_TESTDATA) + "/" + name; }

// A plain 24-bit BMP at a Windows path: `colour` with a `key` border one
// pixel wide.
void WriteBmp(const char* windowsPath, int width, int height, std::uint32_t colour, std::uint32_t key) {
  std::filesystem::path host;
  ASSERT_TRUE(dvr::HostPath(windowsPath, &host));
  std::filesystem::create_directories(host.parent_path());
  // BMP rows are padded to a multiple of four bytes: five pixels take 15 bytes and fill 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes * height);
  std::string file;
  // Appends the low bytes of value, lowest first, as BMP headers need: put(54, 4) gives 36 00 00
  // 00 in hexadecimal.
  auto put = [&file](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  file += "BM";
  // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header.
  put(54 + imageBytes, 4), put(0, 4), put(54, 4);
  put(40, 4), put(static_cast<std::uint32_t>(width), 4), put(static_cast<std::uint32_t>(height), 4);
  put(1, 2), put(24, 2), put(0, 4), put(imageBytes, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
  // A positive height means that the bottom row is stored first; the border is the same on all
  // sides, so the order does not show.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      const std::uint32_t c = edge ? key : colour;  // COLORREF: 0x00BBGGRR
      file += static_cast<char>((c >> 16) & 0xFF);
      file += static_cast<char>((c >> 8) & 0xFF);
      file += static_cast<char>(c & 0xFF);
    }
    file.append(static_cast<std::size_t>(rowBytes - width * 3), '\0');
  }
  std::ofstream(host, std::ios::binary) << file;
}

// Runs the thread's messages the way the program's loop does, pre-translation
// included.
void RunLoop() {
  // AfxPumpMessage waits when the queue is empty, so the loop peeks first and leaves the message
  // in place for it.
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) AfxPumpMessage();
}

HWND SplashWindow() { return FindWindow(CSplashScreenEx::kClassName, nullptr); }

}  // namespace

TEST(Splash, StartUpSplashShowsThePictureAndItsText) {
  ASSERT_TRUE(ShowSplashScreen(nullptr));
  HWND hwnd = SplashWindow();
  ASSERT_TRUE(hwnd);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  RECT r{};
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.right - r.left, 260);
  EXPECT_EQ(r.bottom - r.top, 72);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 260) / 2);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE)) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW),
            WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  // The magenta corners are cut out of the window.
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn gives ERROR for a window without a region, so this also proves that a region was
  // set.
  ASSERT_NE(GetWindowRgn(hwnd, shape), ERROR);
  EXPECT_FALSE(PtInRegion(shape, 0, 0));
  EXPECT_TRUE(PtInRegion(shape, 130, 40));
  DeleteObject(shape);
  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(hwnd, Golden("splash_loading.png")), "");

  // A new text is drawn at once, without the message loop running.
  SetSplashText("Reading settings...");
  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(hwnd, Golden("splash_reading.png")), "");
  CloseSplashScreen();
  EXPECT_FALSE(IsWindow(hwnd));
  CloseSplashScreen();  // nothing left to close
  SetSplashText("ignored");
}

TEST(Splash, CentresAPictureOnTheScreenAndKeepsItWhenLoadingFails) {
  dvr::SetScreenSize(1024, 768);
  WriteBmp("C:\\pictures\\plain.bmp", 240, 60, RGB(0, 128, 0), RGB(255, 0, 255));
  auto* splash = new CSplashScreenEx;
  ASSERT_TRUE(splash->Create(nullptr, nullptr, 0, CSplashScreenEx::kCenterScreen));
  EXPECT_EQ(splash->GetText(), "");
  EXPECT_EQ(splash->GetTextFormat(), 21u);
  EXPECT_EQ(splash->GetPictureSize().cx, 0);
  ASSERT_TRUE(splash->SetBitmap("C:\\pictures\\plain.bmp"));
  // (1024 - 240) / 2 is 392 and (768 - 60) / 2 is 354.
  EXPECT_EQ(splash->GetPosition().x, 392);
  EXPECT_EQ(splash->GetPosition().y, 354);
  EXPECT_FALSE(splash->SetBitmap("C:\\pictures\\missing.bmp"));
  EXPECT_EQ(splash->GetPictureSize().cx, 240);  // the old picture stays
  EXPECT_FALSE(splash->SetBitmap(9999u));         // no such resource: no picture left
  // Only TakeBitmap writes the size, and a failed load never gets there.
  EXPECT_EQ(splash->GetPictureSize().cx, 240);
  splash->Show();
  RECT r{};
  GetWindowRect(splash->m_hWnd, &r);
  EXPECT_EQ(r.left, 392);
  EXPECT_EQ(r.top, 354);
  // Kept in a local because the object, and m_hWnd with it, is gone after the delete.
  HWND hwnd = splash->m_hWnd;
  delete splash;  // its owner may delete it too: the window goes with it
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(Splash, TimeOutHidesAndZeroKeepsItUp) {
  dvr::testing::VirtualClock virtualClock;
  WriteBmp("C:\\pictures\\plain.bmp", 40, 20, RGB(0, 0, 200), RGB(0, 0, 200));
  auto* timed = new CSplashScreenEx;
  ASSERT_TRUE(timed->Create(nullptr, "t", 300, 0));
  ASSERT_TRUE(timed->SetBitmap("C:\\pictures\\plain.bmp"));
  auto* lasting = new CSplashScreenEx;
  ASSERT_TRUE(lasting->Create(nullptr, "l", 0, 0));
  ASSERT_TRUE(lasting->SetBitmap("C:\\pictures\\plain.bmp"));
  timed->Show();
  lasting->Show();
  // The timer is due at 300 ms: two steps stop at 200, three more reach 500. The queue is emptied
  // after each step so that a due timer is handled.
  for (int i = 0; i < 2; ++i) {
    dvr::clock::Advance(100);
    RunLoop();
  }
  EXPECT_TRUE(timed->IsWindowVisible());  // 200 of its 300 ms
  for (int i = 0; i < 3; ++i) {
    dvr::clock::Advance(100);
    RunLoop();
  }
  EXPECT_FALSE(timed->IsWindowVisible());
  EXPECT_TRUE(timed->IsWindow());  // hidden, not destroyed
  EXPECT_TRUE(lasting->IsWindowVisible());
  timed->DestroyWindow();
  lasting->DestroyWindow();
}

TEST(Splash, ClickHidesOnlyWhenAsked) {
  WriteBmp("C:\\pictures\\plain.bmp", 60, 30, RGB(0, 0, 200), RGB(0, 0, 200));
  for (DWORD style : {DWORD{0}, CSplashScreenEx::kHideOnInput}) {
    auto* splash = new CSplashScreenEx;
    ASSERT_TRUE(splash->Create(nullptr, "x", 0, style));
    ASSERT_TRUE(splash->SetBitmap("C:\\pictures\\plain.bmp"));
    splash->Show();
    RunLoop();
    // With no centring style the splash stays at 0, 0, so this is the middle of the 60 by 30
    // picture.
    dvr::inject::Click(30, 15);
    RunLoop();
    EXPECT_EQ(static_cast<bool>(splash->IsWindowVisible()), style == 0) << style;
    splash->DestroyWindow();
  }
}

TEST(Splash, TextChangesRedrawAtOnceAndTheFormatWaits) {
  WriteBmp("C:\\pictures\\plain.bmp", 120, 40, RGB(0, 0, 0), RGB(0, 0, 0));
  auto* splash = new CSplashScreenEx;
  ASSERT_TRUE(splash->Create(nullptr, "one", 0, 0));
  ASSERT_TRUE(splash->SetBitmap("C:\\pictures\\plain.bmp"));
  splash->SetTextFont("Impact", 100, CSplashScreenEx::kTextBold);
  splash->SetTextColor(RGB(255, 255, 255));
  splash->Show();
  RunLoop();
  HWND hwnd = splash->m_hWnd;
  // The picture is black, so white pixels can come only from the text. Colours between the two at
  // the edges of letters are not counted.
  auto whitePixels = [hwnd] {
    HDC dc = GetWindowDC(hwnd);
    int count = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 120; ++x) count += GetPixel(dc, x, y) == RGB(255, 255, 255);
    }
    ReleaseDC(hwnd, dc);
    return count;
  };
  const int one = whitePixels();
  EXPECT_GT(one, 0);
  splash->SetTextFormat(DT_LEFT | DT_TOP | DT_SINGLELINE);
  EXPECT_EQ(whitePixels(), one);  // the format alone does not redraw
  splash->SetText("");
  EXPECT_EQ(whitePixels(), 0);    // the text redraws at once
  splash->DestroyWindow();
}
}  // namespace corvane::core::testing
