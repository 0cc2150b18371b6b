// Injected input reaches windows as real input would: hit testing, capture,
// double clicks, hover tracking, activation and the keyboard focus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/display/input_injection.h"
#include "platform/display/input_router.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/ui_test_support.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace input_test {
namespace {

[[maybe_unused]] const bool kHeadless = setenv("DVR_DISPLAY", "headless", 0) == 0;

struct Got {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  POINT pt;  // client coordinates for client mouse messages
  LPARAM lParam;
};
std::vector<Got> g_got;

bool Recorded(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_MOUSELEAVE || m == WM_KEYDOWN || m == WM_KEYUP ||
         m == WM_CHAR || m == WM_IME_CHAR || m == WM_SETCURSOR || m == WM_CAPTURECHANGED || m == WM_NCLBUTTONDOWN;
}

LRESULT CALLBACK Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Recorded(message)) {
    g_got.push_back({hwnd, message, wParam, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
                     lParam});
  }
  // A press takes the capture, as buttons and sliders do.
  if (message == WM_LBUTTONDOWN && GetWindowLongPtr(hwnd, GWLP_USERDATA) == 1) SetCapture(hwnd);
  if (message == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
  // A group box: the point belongs to what lies beneath it.
  if (message == WM_NCHITTEST && GetWindowLongPtr(hwnd, GWLP_USERDATA) == 2) return HTTRANSPARENT;
  // A field: a click into it takes the keyboard when the loop handles it, as an edit does.
  if (message == WM_LBUTTONDOWN && GetWindowLongPtr(hwnd, GWLP_USERDATA) == 3) SetFocus(hwnd);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_got.clear();
    cls_ = dvr::testing::RegisterTestClass("Recorder", Recorder);
    WNDCLASS wc{};
    dbl_ = cls_ + "-dbl";
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Recorder;
    wc.lpszClassName = dbl_.c_str();
    RegisterClass(&wc);
    // Main window at 100,100 with a 1-pixel border: client origin 101,101.
    main_ = CreateWindowEx(0, cls_.c_str(), "main", WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 100, 202, 152, HWND(),
                           nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    ReleaseCapture();
    DestroyWindow(main_);
    dvr::testing::PumpPending();
  }

  HWND Child(int x, int y, int w, int h, LONG_PTR role = 0, const std::string* cls = nullptr) {
    HWND c = CreateWindowEx(0, (cls ? *cls : cls_).c_str(), "", WS_CHILD | WS_VISIBLE, x, y, w, h, main_, nullptr,
                            nullptr, nullptr);
    SetWindowLongPtr(c, GWLP_USERDATA, role);
    return c;
  }

  // The messages of one kind, in order, after the queue was handled by a
  // loop that translates keys, as a program's does.
  std::vector<Got> Take(UINT message) {
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    std::vector<Got> out;
    for (const Got& g : g_got) {
      if (g.message == message) out.push_back(g);
    }
    return out;
  }

  std::string cls_, dbl_;
  HWND main_;
};

TEST_F(InputTest, ClicksReachTheTopmostChildAndStayWithTheCaptureWindow) {
  HWND lower = Child(10, 10, 80, 80);
  HWND upper = Child(50, 50, 80, 80, /*captures*/ 1);
  SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HWND group = Child(0, 0, 200, 150, /*transparent*/ 2);
  SetWindowPos(group, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  dvr::testing::PumpPending();
  g_got.clear();

  // 101+60, 101+60 lies on both children and under the group box: the
  // upper child gets it, in its own client coordinates.
  dvr::inject::ButtonDown(161, 161);
  auto downs = Take(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, upper);
  EXPECT_EQ(downs[0].pt.x, 10);
  EXPECT_EQ(downs[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(GetCapture(), upper);

  // Dragged over the lower child and released there: the capture keeps
  // every message, with coordinates relative to the upper child.
  g_got.clear();
  dvr::inject::MoveTo(121, 121);
  dvr::inject::ButtonUp(121, 121);
  auto moves = Take(WM_MOUSEMOVE);
  auto ups = Take(WM_LBUTTONUP);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].hwnd, upper);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].hwnd, upper);
  EXPECT_EQ(ups[0].pt.x, -30);
  EXPECT_TRUE(Take(WM_SETCURSOR).empty());  // not sent while captured
  EXPECT_EQ(GetCapture(), HWND());

  // Without capture the lower child gets the next click.
  g_got.clear();
  dvr::inject::Click(121, 121);
  auto later = Take(WM_LBUTTONDOWN);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].hwnd, lower);
  EXPECT_FALSE(Take(WM_SETCURSOR).empty());
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskAndOnlyTwice) {
  HWND plain = Child(0, 0, 50, 50);
  HWND wants = Child(60, 0, 50, 50, 0, &dbl_);
  dvr::inject::DoubleClick(111, 111);
  EXPECT_EQ(Take(WM_LBUTTONDOWN).size(), 2u);
  EXPECT_TRUE(Take(WM_LBUTTONDBLCLK).empty());
  g_got.clear();
  dvr::inject::DoubleClick(171, 111);
  dvr::inject::Click(171, 111);  // a third press starts over
  auto dbl = Take(WM_LBUTTONDBLCLK);
  ASSERT_EQ(dbl.size(), 1u);
  EXPECT_EQ(dbl[0].hwnd, wants);
  EXPECT_EQ(Take(WM_LBUTTONDOWN).size(), 2u);
  (void)plain;
}

TEST_F(InputTest, LeavingATrackedWindowSendsOneMouseLeave) {
  HWND a = Child(0, 0, 50, 50);
  HWND b = Child(60, 0, 50, 50);
  dvr::inject::MoveTo(111, 111);
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, a, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&track));
  dvr::inject::MoveTo(171, 111);
  dvr::inject::MoveTo(111, 111);
  dvr::inject::MoveTo(171, 111);  // not tracked any more
  auto leaves = Take(WM_MOUSELEAVE);
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0].hwnd, a);
  (void)b;
}

TEST_F(InputTest, KeysGoToTheFocusAndBecomeCharacters) {
  HWND edit = Child(0, 0, 50, 50);
  SetFocus(edit);
  dvr::inject::TypeText("aB1!\xC3\xA9");
  std::string typed;
  for (const Got& g : Take(WM_CHAR)) {
    EXPECT_EQ(g.hwnd, edit);
    typed += static_cast<char>(g.wParam);
  }
  EXPECT_EQ(typed, "aB1!\xC3\xA9");
  EXPECT_EQ(Take(WM_KEYDOWN).size(), 4u + 2u);  // two Shift presses
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);

  // The thread's key state moves when its loop handles the key messages;
  // the asynchronous one at once.
  dvr::inject::KeyDown(VK_LSHIFT);
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  Take(WM_KEYDOWN);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  dvr::inject::KeyUp(VK_LSHIFT);
  Take(WM_KEYUP);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// Keys belong to the window that has the keyboard when the program takes
// them, in the order they were typed: keys typed right after a click into
// another field, before the loop handled the click, land in that field.
TEST_F(InputTest, KeysTypedBeforeAClickIsHandledFollowIt) {
  const struct {
    const char* name;
    void (*type)();
    std::string expected;
  } kCases[] = {
      {"typed keys", [] { dvr::inject::TypeText("pw\xC3\xA9"); }, "pw\xC3\xA9"},
      {"input method", [] { dvr::display::ImeText("p\xE2\x82\xAC"); }, "p\xE2\x82\xAC"},
      {"program's keys",
       [] {
         keybd_event('7', 0, 0, 0);
         keybd_event('7', 0, KEYEVENTF_KEYUP, 0);
       },
       "7"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    g_got.clear();
    HWND profile = Child(0, 0, 50, 20, 3), password = Child(0, 30, 50, 20, 3);
    SetFocus(profile);
    POINT at{10, 10};
    ClientToScreen(password, &at);
    dvr::inject::Click(at.x, at.y);
    c.type();
    std::string typed;
    for (const Got& g : Take(WM_CHAR)) {
      EXPECT_EQ(g.hwnd, password) << g.wParam;
      typed += static_cast<char>(g.wParam);
    }
    EXPECT_EQ(typed, c.expected);
    DestroyWindow(profile);
    DestroyWindow(password);
  }
}

// The wheel turns what has the keyboard when the program takes the step,
// as a key does: turned right after a click into another list, before the
// loop handled the click, it scrolls that list, not the one the click took
// the keyboard from.
TEST_F(InputTest, AWheelTurnedBeforeAClickIsHandledFollowsIt) {
  HWND first = Child(0, 0, 50, 20, 3), second = Child(0, 30, 50, 20, 3);
  SetFocus(first);
  POINT at{10, 10};
  ClientToScreen(second, &at);
  dvr::inject::Click(at.x, at.y);
  dvr::inject::Wheel(at.x, at.y, -WHEEL_DELTA);
  const std::vector<Got> steps = Take(WM_MOUSEWHEEL);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].hwnd, second);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(steps[0].wParam), -WHEEL_DELTA);
  EXPECT_EQ(steps[0].pt.x, at.x);  // the pointer's screen point
  EXPECT_EQ(steps[0].pt.y, at.y);
  DestroyWindow(first);
  DestroyWindow(second);
}

// A key waiting while its window goes is not lost: it goes to whatever has
// the keyboard when it is taken, else to the active window.
TEST_F(InputTest, AQueuedKeyOutlivesTheFieldItWasTypedInto) {
  SetActiveWindow(main_);
  HWND field = Child(0, 0, 50, 20, 3), next = Child(0, 30, 50, 20, 3);
  SetFocus(field);
  dvr::inject::PressKey('A');
  DestroyWindow(field);
  std::vector<Got> downs = Take(WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, main_);

  // A window filter sees the key only once it is that window's.
  g_got.clear();
  SetFocus(main_);
  dvr::inject::PressKey('B');
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, next, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  SetFocus(next);
  ASSERT_TRUE(PeekMessage(&msg, next, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, next);
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('B'));
}

// What an input method delivers: ASCII as characters, any other character
// whole in one WM_IME_CHAR (first byte lowest), which a window that does
// not take it sees again as its bytes.
TEST_F(InputTest, InputMethodTextComesAsWholeCharacters) {
  HWND edit = Child(0, 0, 50, 50);
  SetFocus(edit);
  dvr::display::ImeText("a\xC3\xA9\xE2\x82\xAC");
  std::vector<Got> whole = Take(WM_IME_CHAR);
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole[0].hwnd, edit);
  EXPECT_EQ(whole[0].wParam, 0xA9C3u);
  EXPECT_EQ(whole[1].wParam, 0xAC82E2u);
  std::string typed;
  for (const Got& g : Take(WM_CHAR)) typed += static_cast<char>(g.wParam);
  EXPECT_EQ(typed, "a\xC3\xA9\xE2\x82\xAC");
}

// A program's own key presses (an on-screen keyboard pressing a key into
// the focused field) take the way of real keys: to the focus window, into
// the key state, through the loop into characters.
TEST_F(InputTest, SynthesisedKeysTakeTheWayOfRealKeys) {
  HWND first = Child(0, 0, 50, 50), second = Child(60, 0, 50, 50);
  constexpr LPARAM kExtended = 1L << 24, kWasDown = 1L << 30;
  constexpr auto kReleased = static_cast<LPARAM>(1u << 31);
  SetFocus(second);
  keybd_event('7', 0, KEYEVENTF_EXTENDEDKEY, 0);
  EXPECT_LT(GetAsyncKeyState('7'), 0);
  std::vector<Got> downs = Take(WM_KEYDOWN), chars = Take(WM_CHAR);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, second);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('7'));
  EXPECT_EQ(downs[0].lParam & (kExtended | kWasDown | kReleased), kExtended);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].hwnd, second);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('7'));
  keybd_event('7', 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
  EXPECT_GE(GetAsyncKeyState('7'), 0);
  std::vector<Got> ups = Take(WM_KEYUP);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].lParam & (kExtended | kWasDown | kReleased), kExtended | kWasDown | kReleased);

  // Shift held by a program shifts the next key, as on a keyboard.
  g_got.clear();
  SetFocus(first);
  keybd_event(VK_SHIFT, 0, 0, 0);
  dvr::inject::PressKey('Q');
  keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
  dvr::inject::PressKey('Q');
  chars = Take(WM_CHAR);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].hwnd, first);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('Q'));
  EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('q'));
  for (const Got& g : Take(WM_KEYDOWN)) EXPECT_EQ(g.lParam & kExtended, 0) << g.wParam;
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, DisabledWindowsGetNoMouseAndClicksActivate) {
  HWND other = CreateWindowEx(0, cls_.c_str(), "other", WS_POPUP | WS_VISIBLE, 500, 100, 50, 50, HWND(), nullptr,
                              nullptr, nullptr);
  EXPECT_EQ(GetActiveWindow(), other);
  dvr::inject::Click(150, 150);
  EXPECT_EQ(GetActiveWindow(), main_);
  EXPECT_EQ(GetForegroundWindow(), main_);
  EXPECT_EQ(Take(WM_LBUTTONDOWN).size(), 1u);

  EnableWindow(main_, FALSE);
  g_got.clear();
  dvr::inject::Click(150, 150);
  EXPECT_TRUE(Take(WM_LBUTTONDOWN).empty());
  EnableWindow(main_, TRUE);

  // On the frame: a non-client press with the hit code.
  g_got.clear();
  dvr::inject::Click(100, 150);
  auto nc = Take(WM_NCLBUTTONDOWN);
  ASSERT_EQ(nc.size(), 1u);
  EXPECT_EQ(nc[0].wParam, static_cast<WPARAM>(HTBORDER));
  EXPECT_EQ(WindowFromPoint(POINT{100, 150}), main_);
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), HWND());
  DestroyWindow(other);
}

}  // namespace
}  // namespace input_test
