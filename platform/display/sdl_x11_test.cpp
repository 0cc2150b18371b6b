// The SDL back end's dealings with X: protocol errors and the click that
// focuses a window. Run under a virtual X server (ctest's
// platform_display_sdl_smoke); skipped in headless runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/base/clock.h"
#include "platform/display/display.h"
#include "platform/display/x_errors.h"
#include "platform/files/system_root.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/child_process.h"
#include "platform/ui/ui_test_support.h"

// After the platform's headers: Xlib's macros (None, Bool, Status) would
// clash with them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// An event sent to a window that is gone by the time the server reads the
// request draws BadWindow, as SDL's wake-up of its display thread does when
// the window it picked closes meanwhile. The error is written down and the
// program runs on; before, Xlib's default handler ended the process with
// exit code 1 and every window open. Errors arrive whichever X connection
// of the process made the request: one of the test's own stands for SDL's.
TEST(SdlDisplay, AnXErrorForAWindowAlreadyGoneLeavesTheProgramRunning) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  const unsigned long before = dvr::display::PassedOverXErrors();
  struct Request {
    const char* what;
    void (*make)(Display*, ::Window gone);
  } requests[] = {
      {"an event sent to it",
       [](Display* d, ::Window gone) {
         XEvent event{};
         event.xclient.type = ClientMessage;
         event.xclient.window = gone;
         event.xclient.format = 8;
         XSendEvent(d, gone, False, NoEventMask, &event);
       }},
      {"its map", [](Display* d, ::Window gone) { XMapWindow(d, gone); }},
      {"a line drawn on it", [](Display* d, ::Window gone) { XDrawLine(d, gone, DefaultGC(d, DefaultScreen(d)), 0, 0, 1, 1); }},
  };
  unsigned long expected = before;
  for (const Request& r : requests) {
    SCOPED_TRACE(r.what);
    const ::Window w = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(x, w);
    r.make(x, w);
    // The error comes back and goes to the handler here.
    XSync(x, False);
    EXPECT_EQ(dvr::display::PassedOverXErrors(), ++expected);
  }
  XCloseDisplay(x);
}

}  // namespace

namespace {

POINT g_clicked{-1, -1};
bool g_moved = false;

// Pumps this thread's windows until `done` or five seconds.
template <typename F>
bool PumpUntil(F done) {
  return dvr::PumpUntil(done, dvr::clock::MonotonicMs() + 5000) == dvr::PumpResult::kDone;
}

LRESULT CALLBACK Clickable(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE) g_moved = true;
  if (message == WM_LBUTTONDOWN) g_clicked = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The X window shown for a top-level window of that title, or 0.
::Window ShownAs(Display* x, const char* title) {
  ::Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes a{};
    if (XFetchName(x, children[i], &name) && name && std::strcmp(name, title) == 0 &&
        XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable)
      found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

// An event of `type` for the pointer at (11, 13) in `shown`, which is
// (211, 23) on the screen; XMotionEvent and XButtonEvent share these fields.
template <class PointerEvent>
void PointerAt(PointerEvent& event, int type, Display* x, ::Window shown) {
  event.type = type;
  event.window = shown;
  event.root = DefaultRootWindow(x);
  event.x = 11;
  event.y = 13;
  event.x_root = 211;
  event.y_root = 23;
  event.same_screen = True;
}

// A click that gives a window the keyboard focus is a click like any
// other, as on Windows, where the click that activates a window reaches it
// too. SDL by default drops a press that comes within moments of its
// window's focus-in: with a window manager that focuses on click, and
// whenever the display thread reads both at once, the click was lost.
TEST(SdlDisplay, TheClickThatFocusesAWindowReachesIt) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  WNDCLASS wc{};
  wc.lpfnWndProc = Clickable;
  wc.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
  wc.lpszClassName = "SdlFocusClick";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND w = CreateWindowEx(0, "SdlFocusClick", "focus-click", WS_POPUP | WS_VISIBLE, 200, 10, 60, 40, HWND(), nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  // Closed on every way out, a failed assertion's too.
  const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
  Display* x = connection.get();
  ASSERT_NE(x, nullptr);
  ::Window shown = 0;
  ASSERT_TRUE(PumpUntil([&] { return (shown = ShownAs(x, "focus-click")) != 0; }));
  // The pointer comes to the window; the focus and the click arrive
  // together, as when a window manager focuses the window pressed.
  XEvent motion{};
  PointerAt(motion.xmotion, MotionNotify, x, shown);
  XSendEvent(x, shown, False, PointerMotionMask, &motion);
  XSync(x, False);
  ASSERT_TRUE(PumpUntil([] { return g_moved; }));
  XEvent focus{};
  focus.xfocus.type = FocusIn;
  focus.xfocus.window = shown;
  focus.xfocus.mode = NotifyNormal;
  focus.xfocus.detail = NotifyNonlinear;
  XSendEvent(x, shown, False, FocusChangeMask, &focus);
  for (const int type : {ButtonPress, ButtonRelease}) {
    XEvent button{};
    PointerAt(button.xbutton, type, x, shown);
    button.xbutton.button = Button1;
    button.xbutton.time = CurrentTime;
    XSendEvent(x, shown, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &button);
  }
  XFlush(x);
  EXPECT_TRUE(PumpUntil([] { return g_clicked.x >= 0; }));
  EXPECT_EQ(g_clicked.x, 11);
  EXPECT_EQ(g_clicked.y, 13);
  DestroyWindow(w);
}

// A display number no X server holds, kept from Xvfb's own choice of a
// free number (-displayfd) by a lock file of this process, as a server
// keeps its own; Release gives it up for the server the test starts there.
class ClaimedDisplay {
 public:
  ClaimedDisplay() {
    for (int i = 0; i < 300 && number_ < 0; ++i) {
      const int n = 600 + (static_cast<int>(getpid()) + i) % 300;
      const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) continue;
      const int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
      if (fd < 0) continue;
      char pid[16];
      const int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
      const bool written = write(fd, pid, static_cast<std::size_t>(length)) == length;
      close(fd);
      if (!written) {
        unlink(lock.c_str());
        continue;
      }
      number_ = n;
      lock_ = lock;
    }
  }
  ~ClaimedDisplay() { Release(); }
  ClaimedDisplay(const ClaimedDisplay&) = delete;
  ClaimedDisplay& operator=(const ClaimedDisplay&) = delete;

  int Number() const { return number_; }
  void Release() {
    if (!lock_.empty()) unlink(lock_.c_str());
    lock_.clear();
  }

 private:
  int number_ = -1;
  std::string lock_;
};

}  // namespace

// Shows a window on the X display args[0] and waits until the server has
// it mapped: 0 when it shows, 2 when it does not within five seconds. It
// ends at once, while the display thread is still busy with the new
// window, as a program may: the exit must hold that thread before X's
// library unloads (ThreadSanitizer reports the race otherwise).
// The body of the children below; `then` looks at the server once the
// window shows, through a connection of the child's own.
int ShowOnScreenThen(const std::string& display, int (*then)(Display*)) {
  setenv("DISPLAY", display.c_str(), 1);
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hbrBackground = CreateSolidBrush(RGB(0, 0, 128));
  wc.lpszClassName = "SdlLateScreen";
  if (!RegisterClass(&wc)) return 3;
  // The display starts here, as in a program its first window starts it.
  HWND w = CreateWindowEx(0, "SdlLateScreen", "late-screen", WS_POPUP | WS_VISIBLE, 10, 10, 60, 40, HWND(), nullptr,
                          nullptr, nullptr);
  if (!w || dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) return 4;
  const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
  if (!connection) return 5;
  if (!PumpUntil([&] { return ShownAs(connection.get(), "late-screen") != 0; })) return 2;
  return then ? then(connection.get()) : 0;
}

DVR_TEST_CHILD(ShowOnScreen) { return ShowOnScreenThen(args.at(0), nullptr); }

// A property of the root window that lives until the server resets.
constexpr const char* kResetMark = "DVR_TEST_RESET_MARK";

// As ShowOnScreen; then 6 when the root window has lost its mark, that is
// when the server reset while the display started.
DVR_TEST_CHILD(ShowOnScreenThenReadMark) {
  return ShowOnScreenThen(args.at(0), [](Display* x) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, kResetMark, False), 0, 16, False, XA_STRING, &type,
                       &format, &count, &after, &data);
    const bool kept = data && std::string(reinterpret_cast<char*>(data), count) == "kept";
    if (data) XFree(data);
    return kept ? 0 : 6;
  });
}

namespace {

// A virtual X server of the test's own at `display` (one a server resets
// when its last client goes, as X servers do by default), its output in
// files named after `name`.
dvr::testing::ChildProgram::Start XvfbAt(const std::string& display, const std::string& name) {
  dvr::testing::ChildProgram::Start start;
  start.argv = {"Xvfb", display, "-nolisten", "tcp", "-screen", "0", "320x240x24"};
  start.searchPath = true;
  start.env = dvr::testing::EnvironmentWith({}, {});
  start.output = dvr::SystemRoot() / (name + ".out");
  start.errors = dvr::SystemRoot() / (name + ".err");
  return start;
}

// The X server cannot be reached for a moment as the program starts (on a
// busy machine it refuses connections now and then, and here it is still
// starting). SDL then took its offscreen driver, which starts without a
// server: the program ran on with its windows nowhere and no word of it.
TEST(SdlDisplay, AServerReachedOnlyAMomentAfterTheStartStillShowsTheWindows) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  ClaimedDisplay claimed;
  ASSERT_GE(claimed.Number(), 0) << "no free display number";
  const std::string display = ":" + std::to_string(claimed.Number());
  const pid_t child = dvr::testing::SpawnChild("ShowOnScreen", {display});
  ASSERT_GT(child, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  claimed.Release();
  dvr::testing::ChildProgram server(XvfbAt(display, "late-xvfb"));
  ASSERT_TRUE(server.Started());
  // Generous: under ThreadSanitizer on a loaded machine the child alone takes many seconds.
  EXPECT_EQ(dvr::testing::WaitChildFor(child, 90), 0);
}

// The display's start closes its probe's X connections and opens new ones
// at once. Were those the server's only clients, it reset in between (as X
// servers do when their last client goes), and a connection made during
// the reset could wait for ever: the program then hung at its start with
// no window. The server here resets as such servers do; a root window
// property set by a client whose resources outlive it marks whether it did.
TEST(SdlDisplay, TheXServerDoesNotResetWhileTheDisplayStarts) {
  if (dvr::CurrentDisplayKind() != dvr::DisplayKind::kSdl) GTEST_SKIP() << "the display is not SDL";
  ClaimedDisplay claimed;
  ASSERT_GE(claimed.Number(), 0) << "no free display number";
  const std::string display = ":" + std::to_string(claimed.Number());
  claimed.Release();
  dvr::testing::ChildProgram server(XvfbAt(display, "reset-xvfb"));
  ASSERT_TRUE(server.Started());
  Display* marker = nullptr;
  for (int i = 0; i < 300 && !(marker = XOpenDisplay(display.c_str())); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_NE(marker, nullptr) << "the server did not start";
  XSetCloseDownMode(marker, RetainPermanent);
  const char kept[] = "kept";
  XChangeProperty(marker, DefaultRootWindow(marker), XInternAtom(marker, kResetMark, False), XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(kept), 4);
  XCloseDisplay(marker);
  const pid_t child = dvr::testing::SpawnChild("ShowOnScreenThenReadMark", {display});
  ASSERT_GT(child, 0);
  EXPECT_EQ(dvr::testing::WaitChildFor(child, 90), 0) << "6: the server reset";
}

}  // namespace
