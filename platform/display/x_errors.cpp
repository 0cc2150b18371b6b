#include "platform/display/x_errors.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace dvr::display {
namespace {

std::atomic<XErrorHandler> g_previous{nullptr};
std::atomic<unsigned long> g_passedOver{0};

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    // Xlib allows no request from a handler; the error text is read from
    // its own tables.
    char text[96] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error passed over: %s (request %u.%u) for 0x%lx, a window already gone\n", text,
                 static_cast<unsigned>(error->request_code), static_cast<unsigned>(error->minor_code),
                 error->resourceid);
    g_passedOver.fetch_add(1, std::memory_order_relaxed);
    return 0;
  }
  // Null only for the instant between installing and storing the previous
  // handler.
  if (XErrorHandler previous = g_previous.load()) return previous(display, error);
  return 0;
}

}  // namespace

void PassOverErrorsForVanishedWindows() {
  static std::once_flag once;
  std::call_once(once, [] { g_previous.store(XSetErrorHandler(&OnXError)); });
}

unsigned long PassedOverXErrors() { return g_passedOver.load(std::memory_order_relaxed); }

}  // namespace dvr::display
