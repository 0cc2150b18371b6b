// WM_NCCALCSIZE: the client area is what the window answers, at creation,
// on moves and sizes and on frame changes; DefWindowProc answers with the
// styles' frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/base/rect_functions.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/thread.h"
#include "platform/gdi/system_metrics.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/window/scroll_bar.h"
#include "platform/ui/ui_test_support.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace non_client_test {
namespace {

using dvr::testing::PumpPending;
using dvr::testing::RegisterTestClass;

[[maybe_unused]] const bool kHeadless = setenv("DVR_DISPLAY", "headless", 0) == 0;

constexpr COLORREF kGreen = RGB(0, 255, 0);

struct Question {
  DWORD thread = 0;
  bool params = false;  // wParam TRUE
  RECT rect[3]{};       // rect[0] as asked; [1], [2] only with params
  int cx = 0;           // lppos->cx with params
};

// What the windows of these tests were asked and told.
struct Heard {
  std::mutex lock;
  std::optional<RECT> inset;  // taken off DefWindowProc's answer; none: the default
  std::vector<Question> questions;
  std::vector<SIZE> sizes;     // WM_SIZE
  std::vector<POINT> moves;    // WM_MOVE
} g_heard;

Question Ask(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  Question q{GetCurrentThreadId(), wParam != 0};
  if (wParam) {
    const auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    for (int i = 0; i < 3; ++i) q.rect[i] = p->rgrc[i];
    q.cx = p->lppos ? p->lppos->cx : -1;
  } else {
    q.rect[0] = *reinterpret_cast<RECT*>(lParam);
  }
  // The window layer is free to be called back from here.
  RECT now{};
  GetWindowRect(hwnd, &now);
  GetClientRect(hwnd, &now);
  GetWindowLong(hwnd, GWL_STYLE);
  return q;
}

// Answers WM_NCCALCSIZE as MFC code does: the default, then its own room
// taken off; paints everything it can reach green.
LRESULT CALLBACK Framer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCALCSIZE: {
      const Question q = Ask(hwnd, wParam, lParam);
      DefWindowProc(hwnd, message, wParam, lParam);
      RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      std::lock_guard guard(g_heard.lock);
      g_heard.questions.push_back(q);
      if (g_heard.inset) {
        r->left += g_heard.inset->left;
        r->top += g_heard.inset->top;
        r->right -= g_heard.inset->right;
        r->bottom -= g_heard.inset->bottom;
      }
      return 0;
    }
    case WM_SIZE: {
      std::lock_guard guard(g_heard.lock);
      g_heard.sizes.push_back(SIZE{LOWORD(lParam), HIWORD(lParam)});
      return 0;
    }
    case WM_MOVE: {
      std::lock_guard guard(g_heard.lock);
      g_heard.moves.push_back(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      const RECT everywhere{-500, -500, 500, 500};
      HBRUSH green = CreateSolidBrush(kGreen);
      FillRect(dc, &everywhere, green);
      DeleteObject(green);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

class NonClient : public ::testing::Test {
 protected:
  void SetUp() override {
    cls_ = RegisterTestClass("Framer", Framer);
    Reset(std::nullopt);
  }
  void TearDown() override {
    for (HWND h : windows_) DestroyWindow(h);
    PumpPending();
    Reset(std::nullopt);
  }
  static void Reset(std::optional<RECT> inset) {
    std::lock_guard guard(g_heard.lock);
    g_heard.inset = inset;
    g_heard.questions.clear();
    g_heard.sizes.clear();
    g_heard.moves.clear();
  }
  HWND Make(DWORD style, DWORD exStyle, int x, int y, int cx, int cy, HWND parent = HWND()) {
    HWND w = CreateWindowEx(exStyle, cls_.c_str(), "", style, x, y, cx, cy, parent, nullptr, nullptr, nullptr);
    if (!parent) windows_.push_back(w);
    return w;
  }
  static std::vector<Question> Questions() {
    std::lock_guard guard(g_heard.lock);
    return g_heard.questions;
  }
  static SIZE LastSize() {
    std::lock_guard guard(g_heard.lock);
    return g_heard.sizes.empty() ? SIZE{-1, -1} : g_heard.sizes.back();
  }
  static RECT Client(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return r;
  }
  static POINT Origin(HWND w) {
    POINT p{0, 0};
    ClientToScreen(w, &p);
    return p;
  }
  static COLORREF Pixel(HWND top, int x, int y) {
    HDC dc = GetWindowDC(top);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(top, dc);
    return c;
  }
  static LRESULT Hit(HWND w, int x, int y) { return SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)); }

  std::string cls_;
  std::vector<HWND> windows_;
};

void ExpectRect(const RECT& got, const RECT& want, const char* what) {
  EXPECT_TRUE(EqualRect(&got, &want)) << what << ": " << got.left << "," << got.top << "," << got.right << ","
                                      << got.bottom << " instead of " << want.left << "," << want.top << ","
                                      << want.right << "," << want.bottom;
}

// A bordered window that takes 10, 20, 6 and 4 more pixels than its border:
// its client area, painting, hit testing and children all follow.
TEST_F(NonClient, AWindowsOwnAnswerIsItsClientArea) {
  Reset(RECT{10, 20, 6, 4});
  HWND w = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 100, 50, 120, 90);
  PumpPending();
  auto asked = Questions();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(asked[0].params);
  ExpectRect(asked[0].rect[0], RECT{100, 50, 220, 140}, "creation's question");
  // Client: window less 1 + 10 left, 1 + 20 top, 1 + 6 right, 1 + 4 bottom.
  ExpectRect(Client(w), RECT{0, 0, 102, 64}, "client");
  EXPECT_EQ(LastSize().cx, 102);
  EXPECT_EQ(LastSize().cy, 64);
  EXPECT_EQ(Origin(w).x, 111);
  EXPECT_EQ(Origin(w).y, 71);
  RECT window{};
  GetWindowRect(w, &window);
  ExpectRect(window, RECT{100, 50, 220, 140}, "window");

  // Painting stays inside; the room outside is frame.
  EXPECT_EQ(Pixel(w, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(Pixel(w, 5, 10), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Pixel(w, 11, 21), kGreen);
  EXPECT_EQ(Pixel(w, 112, 84), kGreen);
  EXPECT_EQ(Pixel(w, 113, 84), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(Pixel(w, 112, 85), GetSysColor(COLOR_BTNFACE));

  EXPECT_EQ(Hit(w, 111, 71), HTCLIENT);
  EXPECT_EQ(Hit(w, 110, 71), HTBORDER);
  EXPECT_EQ(Hit(w, 150, 60), HTBORDER);
  EXPECT_EQ(Hit(w, 213, 100), HTBORDER);
  EXPECT_EQ(Hit(w, 300, 300), HTNOWHERE);

  // A child: asked in its parent's client coordinates, placed inside the
  // parent's client area, with its own room inside it.
  Reset(RECT{2, 3, 0, 0});
  HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 5, 6, 40, 30, w);
  MoveWindow(child, 7, 8, 50, 30, TRUE);
  asked = Questions();
  ASSERT_EQ(asked.size(), 2u);
  ExpectRect(asked[0].rect[0], RECT{5, 6, 45, 36}, "child's creation");
  ASSERT_TRUE(asked[1].params);
  ExpectRect(asked[1].rect[0], RECT{7, 8, 57, 38}, "child's new window");
  ExpectRect(asked[1].rect[1], RECT{5, 6, 45, 36}, "child's old window");
  ExpectRect(asked[1].rect[2], RECT{7, 9, 45, 36}, "child's old client");
  EXPECT_EQ(asked[1].cx, 50);
  EXPECT_EQ(Origin(child).x, 111 + 7 + 2);
  EXPECT_EQ(Origin(child).y, 71 + 8 + 3);
  ExpectRect(Client(child), RECT{0, 0, 48, 27}, "child's client");
}

// A client area reaching over the border: the frame is drawn around it,
// never over it, even when only the frame is repainted.
TEST_F(NonClient, AClientAreaOverTheFrameKeepsItsPixels) {
  Reset(RECT{-1, 0, 0, 0});
  HWND w = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 0, 60, 40);
  PumpPending();
  ExpectRect(Client(w), RECT{0, 0, 59, 38}, "client");
  EXPECT_EQ(Hit(w, 0, 20), HTCLIENT);
  const RECT speck{50, 10, 51, 11};
  RedrawWindow(w, &speck, nullptr, RDW_INVALIDATE | RDW_FRAME);
  PumpPending();
  EXPECT_EQ(Pixel(w, 0, 20), kGreen);
  EXPECT_EQ(Pixel(w, 59, 20), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(Pixel(w, 30, 0), GetSysColor(COLOR_WINDOWFRAME));
}

// Moving and sizing ask again; a plain z-order call does not; a frame
// change does, and reports the new client size.
TEST_F(NonClient, MovesSizesAndFrameChangesAskAgain) {
  HWND w = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 0, 100, 80);
  PumpPending();
  ExpectRect(Client(w), RECT{0, 0, 98, 78}, "default");
  Reset(RECT{4, 4, 4, 4});
  SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(Questions().empty());
  ExpectRect(Client(w), RECT{0, 0, 98, 78}, "not asked");

  SetWindowPos(w, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  auto asked = Questions();
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_TRUE(asked[0].params);
  ExpectRect(asked[0].rect[0], RECT{0, 0, 100, 80}, "frame change");
  ExpectRect(Client(w), RECT{0, 0, 90, 70}, "after the frame change");
  EXPECT_EQ(LastSize().cx, 90);
  EXPECT_EQ(LastSize().cy, 70);
  PumpPending();
  EXPECT_EQ(Pixel(w, 2, 2), GetSysColor(COLOR_BTNFACE)) << "the frame is painted again";
  EXPECT_EQ(Pixel(w, 5, 5), kGreen);

  MoveWindow(w, 10, 10, 120, 80, TRUE);
  EXPECT_EQ(Questions().size(), 2u);
  ExpectRect(Client(w), RECT{0, 0, 110, 70}, "resized");
  EXPECT_EQ(LastSize().cx, 110);

  // A bar the layer shows itself asks again; it stands right of the client.
  ShowScrollBar(w, SB_VERT, TRUE);
  EXPECT_EQ(Questions().size(), 3u);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  ExpectRect(Client(w), RECT{0, 0, 110 - bar, 70}, "with a bar");
  EXPECT_EQ(Hit(w, 10 + 5 + 110 - bar, 40), HTVSCROLL);
  EXPECT_EQ(Hit(w, 10 + 5 + 110 - bar - 1, 40), HTCLIENT);
  EXPECT_EQ(Hit(w, 10 + 120 - 2, 40), HTBORDER);

  // Back to the default answer after a style change: the styles' rule.
  Reset(std::nullopt);
  ShowScrollBar(w, SB_VERT, FALSE);
  SetWindowLong(w, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  SetWindowPos(w, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  const int edge = 1 + GetSystemMetrics(SM_CXEDGE);
  ExpectRect(Client(w), RECT{0, 0, 120 - 2 * edge, 80 - 2 * edge}, "client edge");
  EXPECT_EQ(LastSize().cx, 120 - 2 * edge);
  EXPECT_EQ(Origin(w).x, 10 + edge);
}

// DefWindowProc's answer, for both forms of the question, is the frame the
// styles make; windows that give it have those client areas.
TEST_F(NonClient, TheDefaultAnswerIsTheStylesFrame) {
  const int border = GetSystemMetrics(SM_CXBORDER), dlg = GetSystemMetrics(SM_CXDLGFRAME),
            thick = GetSystemMetrics(SM_CXFRAME), edge = GetSystemMetrics(SM_CXEDGE),
            caption = GetSystemMetrics(SM_CYCAPTION), small = GetSystemMetrics(SM_CYSMCAPTION),
            vbar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CYHSCROLL);
  struct Case {
    const char* name;
    DWORD style, exStyle;
    SIZE size;
    RECT client;  // window coordinates
  };
  const Case cases[] = {
      {"none", 0, 0, {200, 150}, {0, 0, 200, 150}},
      {"border", WS_BORDER, 0, {200, 150}, {border, border, 200 - border, 150 - border}},
      {"dialog frame", WS_DLGFRAME, 0, {200, 150}, {dlg, dlg, 200 - dlg, 150 - dlg}},
      {"modal frame", 0, WS_EX_DLGMODALFRAME, {200, 150}, {dlg, dlg, 200 - dlg, 150 - dlg}},
      {"thick frame", WS_THICKFRAME, 0, {200, 150}, {thick, thick, 200 - thick, 150 - thick}},
      {"caption", WS_CAPTION, 0, {200, 150}, {dlg, dlg + caption, 200 - dlg, 150 - dlg}},
      {"tool caption", WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW, {200, 150},
       {thick, thick + small, 200 - thick, 150 - thick}},
      {"client edge", WS_BORDER, WS_EX_CLIENTEDGE, {200, 150},
       {border + edge, border + edge, 200 - border - edge, 150 - border - edge}},
      {"static edge", 0, WS_EX_STATICEDGE, {200, 150}, {border, border, 200 - border, 150 - border}},
      {"vertical bar", WS_VSCROLL, 0, {200, 150}, {0, 0, 200 - vbar, 150}},
      {"both bars and border", WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, {200, 150},
       {border, border, 200 - border - vbar, 150 - border - hbar}},
      {"too small for its caption", WS_CAPTION, 0, {10, 10}, {dlg, dlg + caption, 10 - dlg, dlg + caption}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(std::nullopt);
    HWND w = Make(WS_POPUP | c.style, c.exStyle, 30, 40, c.size.cx, c.size.cy);
    const RECT window{30, 40, 30 + c.size.cx, 40 + c.size.cy};
    RECT want = c.client;
    OffsetRect(&want, 30, 40);

    RECT asked = window;
    DefWindowProc(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&asked));
    ExpectRect(asked, want, "RECT answer");
    NCCALCSIZE_PARAMS params{{window, window, window}, nullptr};
    DefWindowProc(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    ExpectRect(params.rgrc[0], want, "NCCALCSIZE_PARAMS answer");

    ExpectRect(Client(w), RECT{0, 0, c.client.right - c.client.left, c.client.bottom - c.client.top}, "client");
    EXPECT_EQ(Origin(w).x, want.left);
    EXPECT_EQ(Origin(w).y, want.top);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_FALSE(Questions()[0].params);
  }
  // A window that gives the default answer follows its styles at once, as
  // before the question existed.
  HWND w = Make(WS_POPUP, 0, 0, 0, 100, 100);
  SetWindowLong(w, GWL_STYLE, WS_POPUP | WS_BORDER);
  ExpectRect(Client(w), RECT{0, 0, 100 - 2 * border, 100 - 2 * border}, "live style");
}

// Another thread's window answers on its own thread while the caller waits.
TEST_F(NonClient, AnotherThreadsWindowAnswersOnItsThread) {
  Reset(RECT{3, 3, 3, 3});
  std::promise<std::pair<HWND, DWORD>> made;
  auto future = made.get_future();
  std::thread worker([&] {
    HWND w = Make(WS_POPUP, 0, 0, 0, 50, 50);
    windows_.clear();  // destroyed here, on its thread
    made.set_value({w, GetCurrentThreadId()});
    MSG msg;
    while (IsWindow(w) && GetMessage(&msg, HWND(), 0, 0) > 0) DispatchMessage(&msg);
  });
  const auto [w, thread] = future.get();
  MoveWindow(w, 0, 0, 80, 60, TRUE);
  ExpectRect(Client(w), RECT{0, 0, 74, 54}, "moved from here");
  PostMessage(w, WM_CLOSE, 0, 0);
  worker.join();
  const auto asked = Questions();
  ASSERT_EQ(asked.size(), 2u);
  for (const Question& q : asked) EXPECT_EQ(q.thread, thread);
}

}  // namespace
}  // namespace non_client_test
