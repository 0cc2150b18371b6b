// X errors on the SDL display, run under a virtual X server (ctest's
// platform_display_sdl_smoke); skipped in headless runs.
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/display/x_errors.h"

// After the platform's headers: Xlib's macros (None, Bool, Status) would
// clash with them.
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
