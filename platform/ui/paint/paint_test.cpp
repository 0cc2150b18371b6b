// The paint cycle: when WM_PAINT comes, what it covers, what erasing and
// clipping do to the pixels of the backing surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/base/rect_functions.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/ui_test_support.h"

namespace {

using dvr::testing::PumpPending;
using dvr::testing::RegisterTestClass;

struct Seen {
  HWND hwnd;
  UINT message;
};
std::vector<Seen> g_seen;

bool Watched(UINT m) {
  return m == WM_PAINT || m == WM_ERASEBKGND || m == WM_NCPAINT || m == WM_TIMER || m >= WM_USER;
}

// Paints its client area in the colour kept in GWLP_USERDATA.
LRESULT CALLBACK Painter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Watched(message)) g_seen.push_back({hwnd, message});
  if (message == WM_PAINT) {
    // A DC in wParam (WM_PRINTCLIENT's default) is painted instead.
    PAINTSTRUCT ps;
    HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    if (!wParam) EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("DVR_DISPLAY", "headless", 0);
    g_seen.clear();
    cls_ = RegisterTestClass("Painter", Painter);
  }
  void TearDown() override {
    for (HWND h : windows_) DestroyWindow(h);
  }

  HWND Make(DWORD style, int x, int y, int w, int h, HWND parent, COLORREF color, DWORD exStyle = 0) {
    HWND hwnd = CreateWindowEx(exStyle, cls_.c_str(), "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    if (!parent) windows_.push_back(hwnd);
    return hwnd;
  }

  // Paints everything and forgets what was seen so far.
  void Settle() {
    PumpPending();
    g_seen.clear();
  }

  int Count(HWND hwnd, UINT message) const {
    int n = 0;
    for (const Seen& s : g_seen) n += s.hwnd == hwnd && s.message == message;
    return n;
  }

  // A pixel of the top-level window's backing surface (window coordinates).
  static COLORREF Pixel(HWND top, int x, int y) {
    HDC dc = GetWindowDC(top);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(top, dc);
    return c;
  }

  std::string cls_;
  std::vector<HWND> windows_;
};

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

TEST_F(PaintTest, OnePaintForManyInvalidationsAfterPostedMessagesAndBeforeTimers) {
  dvr::testing::VirtualClock clock;
  HWND w = Make(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 80, HWND(), kRed);
  Settle();
  SetTimer(w, 7, 10, nullptr);
  dvr::clock::Advance(20);
  RECT a{0, 0, 10, 10}, b{50, 50, 60, 60};
  InvalidateRect(w, &a, FALSE);
  PostMessage(w, WM_USER, 0, 0);
  InvalidateRect(w, &b, FALSE);
  InvalidateRect(w, &a, FALSE);
  PostMessage(w, WM_USER + 1, 0, 0);
  MSG msg;
  std::vector<UINT> order;
  while (order.size() < 4 && PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_PAINT, WM_TIMER}));
  EXPECT_EQ(Count(w, WM_PAINT), 1);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
  KillTimer(w, 7);
  EXPECT_FALSE(PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE));
}

TEST_F(PaintTest, ValidationRemovesWhatItCovers) {
  HWND w = Make(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 80, HWND(), kRed);
  Settle();
  RECT a{0, 0, 40, 40};
  InvalidateRect(w, &a, TRUE);
  ValidateRect(w, &a);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, HWND(), WM_PAINT, WM_PAINT, PM_NOREMOVE));

  RECT left{0, 0, 20, 40};
  InvalidateRect(w, &a, TRUE);
  ValidateRect(w, &left);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.left, 20);
  EXPECT_EQ(update.right, 40);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), SIMPLEREGION);
  DeleteObject(rgn);
  ValidateRect(w, nullptr);
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));

  // Hidden windows and windows with drawing off collect nothing.
  SendMessage(w, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(w, nullptr, TRUE);
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
  SendMessage(w, WM_SETREDRAW, TRUE, 0);
  ShowWindow(w, SW_HIDE);
  InvalidateRect(w, nullptr, TRUE);
  EXPECT_FALSE(PeekMessage(&msg, HWND(), WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(PaintTest, EraseFillsWithTheClassBrushOnlyWhenAsked) {
  WNDCLASS wc{};
  std::string name = cls_ + "-brush";
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (Watched(m)) g_seen.push_back({h, m});
    return DefWindowProc(h, m, wp, lp);  // validates without drawing
  };
  wc.lpszClassName = name.c_str();
  wc.hbrBackground = CreateSolidBrush(kBlue);
  ASSERT_TRUE(RegisterClass(&wc));
  HWND w = CreateWindowEx(0, name.c_str(), "", WS_VISIBLE, 0, 0, 50, 50, HWND(), nullptr, nullptr, nullptr);
  windows_.push_back(w);
  Settle();
  EXPECT_EQ(Pixel(w, 10, 10), kBlue);

  HDC dc = GetDC(w);
  RECT r{0, 0, 50, 50};
  HBRUSH green = CreateSolidBrush(kGreen);
  FillRect(dc, &r, green);
  ReleaseDC(w, dc);
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  EXPECT_EQ(Count(w, WM_ERASEBKGND), 0);
  EXPECT_EQ(Pixel(w, 10, 10), kGreen);
  RECT part{0, 0, 20, 20};
  InvalidateRect(w, &part, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(Count(w, WM_ERASEBKGND), 1);
  EXPECT_EQ(Pixel(w, 10, 10), kBlue);
  EXPECT_EQ(Pixel(w, 30, 30), kGreen);  // outside the update region
  DeleteObject(green);
}

TEST_F(PaintTest, ChildrenAreClippedAsTheirStylesSay) {
  HWND parent = Make(WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100, HWND(), kBlue);
  HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, parent, kGreen);
  Settle();
  EXPECT_EQ(Pixel(parent, 5, 5), kBlue);
  EXPECT_EQ(Pixel(parent, 20, 20), kGreen);

  // The parent repaints around its child, which is not asked to repaint.
  InvalidateRect(parent, nullptr, FALSE);
  UpdateWindow(parent);
  EXPECT_EQ(Count(parent, WM_PAINT), 1);
  EXPECT_EQ(Count(child, WM_PAINT), 0);
  EXPECT_EQ(Pixel(parent, 20, 20), kGreen);

  // Without WS_CLIPCHILDREN the parent paints over the child, so the child
  // is invalidated with it and paints after it.
  SetWindowLong(parent, GWL_STYLE, WS_VISIBLE);
  g_seen.clear();
  InvalidateRect(parent, nullptr, FALSE);
  UpdateWindow(parent);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].hwnd, parent);
  EXPECT_EQ(g_seen[1].hwnd, child);
  EXPECT_EQ(Pixel(parent, 20, 20), kGreen);

  // Overlapping siblings: the lower one with WS_CLIPSIBLINGS keeps off the
  // upper one even when it alone repaints.
  HWND upper = Make(WS_CHILD | WS_VISIBLE, 50, 50, 30, 30, parent, kRed);
  HWND lower = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 60, 60, 30, 30, parent, kBlue);
  SetWindowPos(lower, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  UpdateWindow(parent);
  InvalidateRect(lower, nullptr, FALSE);
  UpdateWindow(lower);
  EXPECT_EQ(Pixel(parent, 70, 70), kRed);
  EXPECT_EQ(Pixel(parent, 85, 85), kBlue);
  (void)upper;
}

// A parent without WS_CLIPCHILDREN that paints an area invalidated before a
// child showed there (the child painted at once, as UpdateWindow does)
// does not leave the child covered: the child paints again after it.
TEST_F(PaintTest, AChildShownAndPaintedBeforeItsParentsPendingPaintStaysOnTop) {
  HWND parent = Make(WS_VISIBLE, 0, 0, 100, 100, HWND(), kBlue);
  HWND before = Make(WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, parent, kRed);
  HWND after = Make(WS_CHILD, 10, 10, 40, 40, parent, kGreen);
  Settle();
  EXPECT_EQ(Pixel(parent, 20, 20), kRed);
  ShowWindow(before, SW_HIDE);  // exposes the parent there
  ShowWindow(after, SW_SHOW);
  UpdateWindow(after);
  EXPECT_EQ(Pixel(parent, 20, 20), kGreen);
  PumpPending();
  EXPECT_EQ(Pixel(parent, 20, 20), kGreen);
  EXPECT_EQ(Pixel(parent, 5, 5), kBlue);
}

// A look for a window to paint that found none is not the last word: a
// pending update that comes back within reach (its window shown, linked
// under a shown parent or given WS_VISIBLE by its style) is found by the
// next look, though nothing was invalidated in between; so is a window
// invalidated after the look, and a child of a window invalidated after it
// without its children (RDW_ALLCHILDREN from the parent reaches it).
TEST_F(PaintTest, APendingUpdateThatComesWithinReachIsPaintedAfterALookThatFoundNone) {
  HWND parent = Make(WS_VISIBLE, 0, 0, 100, 100, HWND(), kBlue);
  HWND hidden = Make(WS_CHILD, 0, 0, 50, 50, parent, kBlue);
  const struct {
    const char* what;
    void (*out)(HWND child, HWND hidden);
    void (*back)(HWND child, HWND parent);
  } cases[] = {
      {"style",
       [](HWND c, HWND) { SetWindowLong(c, GWL_STYLE, GetWindowLong(c, GWL_STYLE) & ~WS_VISIBLE); },
       [](HWND c, HWND) { SetWindowLong(c, GWL_STYLE, GetWindowLong(c, GWL_STYLE) | WS_VISIBLE); }},
      {"parent", [](HWND c, HWND h) { SetParent(c, h); }, [](HWND c, HWND p) { SetParent(c, p); }},
      {"shown", [](HWND c, HWND) { ShowWindow(c, SW_HIDE); }, [](HWND c, HWND) { ShowWindow(c, SW_SHOW); }},
      {"invalidated", [](HWND c, HWND) { ValidateRect(c, nullptr); },
       [](HWND c, HWND) { InvalidateRect(c, nullptr, FALSE); }},
      {"through its parent", [](HWND c, HWND) { ValidateRect(c, nullptr); },
       [](HWND, HWND p) { RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 60, 60, 30, 30, parent, kRed);
    Settle();
    InvalidateRect(child, nullptr, FALSE);
    c.out(child, hidden);
    Settle();  // its last look found nothing to paint
    c.back(child, parent);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), WM_PAINT, WM_PAINT, PM_NOREMOVE));
    PumpPending();
    EXPECT_EQ(Count(child, WM_PAINT), 1);
    EXPECT_EQ(Pixel(parent, 70, 70), kRed);
    DestroyWindow(child);
  }
}

TEST_F(PaintTest, FramesLieOutsideTheClientArea) {
  HWND w = Make(WS_VISIBLE | WS_BORDER, 100, 50, 60, 40, HWND(), kGreen, WS_EX_CLIENTEDGE);
  Settle();
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 60 - 2 * 3);
  EXPECT_EQ(client.bottom, 40 - 2 * 3);
  POINT p{0, 0};
  ClientToScreen(w, &p);
  EXPECT_EQ(p.x, 103);
  EXPECT_EQ(p.y, 53);
  RECT window;
  GetWindowRect(w, &window);
  EXPECT_EQ(window.left, 100);
  EXPECT_EQ(window.right, 160);
  EXPECT_EQ(Pixel(w, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(Pixel(w, 3, 3), kGreen);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(101, 51)), HTBORDER);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(110, 60)), HTCLIENT);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(10, 10)), HTNOWHERE);
}

TEST_F(PaintTest, ShapedWindowsPaintAndHitOnlyInsideTheirShape) {
  HWND w = Make(WS_VISIBLE, 0, 0, 40, 40, HWND(), kBlue);
  Settle();
  SetWindowRgn(w, CreateRectRgn(10, 10, 30, 30), TRUE);
  UpdateWindow(w);
  EXPECT_EQ(Pixel(w, 20, 20), kBlue);
  EXPECT_EQ(Pixel(w, 5, 5), CLR_INVALID);  // no DC of the window reaches outside the shape
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(5, 5)), HTNOWHERE);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(20, 20)), HTCLIENT);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(w, copy), SIMPLEREGION);
  DeleteObject(copy);
}

TEST_F(PaintTest, PrintWindowDrawsTheTreeIntoAnyDc) {
  HWND parent = Make(WS_VISIBLE | WS_BORDER, 0, 0, 50, 50, HWND(), kBlue);
  Make(WS_CHILD | WS_VISIBLE, 10, 10, 10, 10, parent, kGreen);
  HDC screen = GetDC(HWND());
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bits = CreateCompatibleBitmap(screen, 50, 50);
  HGDIOBJ old = SelectObject(mem, bits);
  ASSERT_TRUE(PrintWindow(parent, mem, 0));
  EXPECT_EQ(GetPixel(mem, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(GetPixel(mem, 5, 5), kBlue);
  EXPECT_EQ(GetPixel(mem, 15, 15), kGreen);  // child at 10,10 of the client, 1 px in
  SelectObject(mem, old);
  DeleteObject(bits);
  DeleteDC(mem);
  ReleaseDC(HWND(), screen);
}

TEST_F(PaintTest, AHandlerThatNeverValidatesDoesNotStarveTimers) {
  dvr::testing::VirtualClock clock;
  HWND w = CreateWindowEx(0, RegisterTestClass("Lazy", [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                            if (Watched(m)) g_seen.push_back({h, m});
                            return m == WM_PAINT ? 0 : DefWindowProc(h, m, wp, lp);
                          }).c_str(),
                          "", WS_VISIBLE, 0, 0, 10, 10, HWND(), nullptr, nullptr, nullptr);
  windows_.push_back(w);
  SetTimer(w, 1, 10, nullptr);
  dvr::clock::Advance(10);
  PumpPending();
  EXPECT_EQ(Count(w, WM_PAINT), 1);
  EXPECT_EQ(Count(w, WM_TIMER), 1);
}

}  // namespace
