// Headless pictures of windows: a window tree against its expected PNG,
// snapshots of closing windows, the screen's picture of overlapping
// windows, and the refusals of both savers.
//
// The expected picture lives in testdata/window_tree.png. After a wanted
// change of drawing, run the test once with DVR_UPDATE_GOLDEN=1 to write
// it anew, look at it, and commit it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/display/golden_picture.h"
#include "platform/display/display.h"
#include "platform/display/screen_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/layout_check.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/ui_test_support.h"

namespace {

namespace fs = std::filesystem;

// Every test of this binary is headless unless the run asks for SDL.
[[maybe_unused]] const bool kHeadless = setenv("DVR_DISPLAY", "headless", 0) == 0;

LRESULT CALLBACK Diagonal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, c.right, c.bottom);
    SelectObject(dc, old);
    DeleteObject(pen);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

std::string ClassWithBrush(COLORREF color) {
  static int serial = 0;
  std::string name = "Diagonal#" + std::to_string(++serial);
  WNDCLASS wc{};
  wc.lpfnWndProc = Diagonal;
  wc.hbrBackground = CreateSolidBrush(color);
  wc.lpszClassName = name.c_str();
  RegisterClass(&wc);
  return name;
}

HWND Child(const std::string& cls, DWORD style, DWORD exStyle, int x, int y, int w, int h, HWND parent) {
  return CreateWindowEx(exStyle, cls.c_str(), "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr, nullptr,
                        nullptr);
}

TEST(HeadlessDisplay, WindowTreeMatchesItsExpectedPicture) {
  ASSERT_EQ(dvr::CurrentDisplayKind(), dvr::DisplayKind::kHeadless);
  // A framed main window whose children overlap: B (sunken edge) clips
  // its siblings and its children; A lies above B and pokes out of the
  // parent; C sits inside B; D is round.
  HWND main = CreateWindowEx(0, ClassWithBrush(RGB(200, 200, 200)).c_str(), "tree",
                             WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, 20, 20, 160, 120, HWND(), nullptr, nullptr,
                             nullptr);
  HWND a = Child(ClassWithBrush(RGB(255, 0, 0)), WS_BORDER, 0, 70, 10, 100, 40, main);
  HWND b = Child(ClassWithBrush(RGB(0, 128, 255)), WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CLIENTEDGE, 20, 30, 90,
                 70, main);
  Child(ClassWithBrush(RGB(0, 200, 0)), WS_BORDER, 0, 10, 10, 30, 30, b);
  HWND d = Child(ClassWithBrush(RGB(255, 255, 0)), 0, 0, 115, 60, 36, 36, main);
  SetWindowRgn(d, CreateEllipticRgn(0, 0, 36, 36), FALSE);
  ShowWindow(main, SW_SHOW);
  dvr::testing::PumpPending();
  (void)a;

  EXPECT_EQ(dvr::testing::CompareWindowWithPicture(main, std::string(DVR_DISPLAY_TESTDATA) + "/window_tree.png"), "");
  DestroyWindow(main);
}

TEST(HeadlessDisplay, ClosingWindowsLeaveSnapshotsWhenAsked) {
  const fs::path dir = fs::temp_directory_path() / ("snapshots_" + std::to_string(getpid()));
  fs::create_directories(dir);
  setenv("DVR_SNAPSHOT_DIR", dir.c_str(), 1);
  HWND w = CreateWindowEx(0, ClassWithBrush(RGB(1, 2, 3)).c_str(), "Live view/1", WS_POPUP | WS_VISIBLE, 0, 0, 30,
                          20, HWND(), nullptr, nullptr, nullptr);
  dvr::testing::PumpPending();
  char name[16];
  std::snprintf(name, sizeof name, "%08X", w.value);
  DestroyWindow(w);
  unsetenv("DVR_SNAPSHOT_DIR");
  const fs::path file = dir / (std::string(name) + "-Live_view_1.png");
  ASSERT_TRUE(fs::exists(file));
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 30);
  EXPECT_EQ(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s))[20] & 0xFFFFFF, 0x010203u);  // off the line
  cairo_surface_destroy(s);
  fs::remove_all(dir);
}

TEST(HeadlessDisplay, SavingRefusesWhatCannotBeSaved) {
  EXPECT_FALSE(dvr::SaveWindowPng(HWND(0x7777), "/tmp/x.png"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  HWND w = CreateWindowEx(0, ClassWithBrush(RGB(0, 0, 0)).c_str(), "", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr,
                          nullptr, nullptr);
  EXPECT_FALSE(dvr::SaveWindowPng(w, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(dvr::SaveWindowPng(w, "/no/such/folder/x.png"));
  EXPECT_FALSE(fs::exists("/no/such/folder/x.png.part"));
  DestroyWindow(w);
}

// What the screen shows over an area, saved as PNG for the time of a look.
class ScreenPicture {
 public:
  explicit ScreenPicture(const RECT& area)
      : path_((fs::temp_directory_path() / ("screen_" + std::to_string(getpid()) + ".png")).string()),
        saved_(dvr::SaveScreenPng(area, path_.c_str()) != FALSE) {}
  ~ScreenPicture() { fs::remove(path_); }
  bool saved() const { return saved_; }
  // The pixel at (x, y) of the area; CLR_INVALID outside it.
  COLORREF At(int x, int y) const { return dvr::testing::PixelOfPicture(path_, x, y); }

 private:
  std::string path_;
  bool saved_;
};

HWND Popup(COLORREF color, int x, int y, int w, int h, DWORD style = WS_VISIBLE) {
  return CreateWindowEx(0, ClassWithBrush(color).c_str(), "", WS_POPUP | style, x, y, w, h, HWND(), nullptr, nullptr,
                        nullptr);
}

// Windows that overlap show as on a screen: the upper one over the lower
// (the z-order decides, not the order of making), a shaped one only within
// its shape, a hidden one not at all, black where no window is.
TEST(HeadlessDisplay, TheScreensPictureShowsTheWindowsAsTheyLieOverEachOther) {
  HWND lower = Popup(RGB(255, 0, 0), 110, 110, 60, 40);
  HWND upper = Popup(RGB(0, 0, 255), 140, 130, 40, 40);
  SetWindowRgn(upper, CreateEllipticRgn(0, 0, 40, 40), FALSE);
  HWND hidden = Popup(RGB(0, 255, 0), 100, 100, 100, 100, 0);
  dvr::testing::PumpPending();
  const RECT area{100, 100, 200, 200};
  // Each window draws a black diagonal; the points lie off them.
  struct Point {
    int x, y;
    COLORREF color;
  };
  {
    ScreenPicture screen(area);
    ASSERT_TRUE(screen.saved());
    EXPECT_EQ(screen.At(100, 99), CLR_INVALID);  // as wide and high as the area
    EXPECT_NE(screen.At(99, 99), CLR_INVALID);
    for (const Point& p : {Point{15, 40, RGB(255, 0, 0)},     // the lower window alone
                           Point{60, 35, RGB(0, 0, 255)},     // the upper one over it
                           Point{42, 38, RGB(255, 0, 0)},     // outside the upper one's shape
                           Point{5, 5, RGB(0, 0, 0)},         // no window (the hidden one shows not)
                           Point{70, 55, RGB(0, 0, 255)}}) {  // the upper one alone
      EXPECT_EQ(screen.At(p.x, p.y), p.color) << p.x << "," << p.y;
    }
  }
  SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  {
    ScreenPicture screen(area);
    ASSERT_TRUE(screen.saved());
    EXPECT_EQ(screen.At(60, 35), RGB(255, 0, 0));
  }
  for (HWND w : {lower, upper, hidden}) DestroyWindow(w);
}

TEST(HeadlessDisplay, TheScreensPictureRefusesNoPathAndAnEmptyArea) {
  EXPECT_FALSE(dvr::SaveScreenPng(RECT{0, 0, 10, 10}, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(dvr::SaveScreenPng(RECT{10, 10, 10, 20}, "/tmp/x.png"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(dvr::SaveScreenPng(RECT{0, 0, 10, 10}, "/no/such/folder/x.png"));
  EXPECT_FALSE(fs::exists("/no/such/folder/x.png.part"));
}

}  // namespace
