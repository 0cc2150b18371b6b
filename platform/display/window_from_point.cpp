// Finding the window under a point.
#include <algorithm>
#include <set>

#include "platform/display/input.h"
#include "platform/display/input_router_internal.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/paint/paint_state.h"

namespace dvr::display {

using namespace dvr::ui;

// Tests in window coordinates, frame included. With the client origin at screen (108, 130) and the
// client area at (8, 30) in the window, screen (110, 135) becomes (10, 35).
bool OnWindowLocked(const Window* w, POINT screen) {
  POINT client = ClientOriginLocked(w);
  const RECT c = ClientInWindowLocked(*w);
  const int x = screen.x - client.x + c.left, y = screen.y - client.y + c.top;
  const SIZE size = WindowSizeLocked(*w);
  if (x < 0 || y < 0 || x >= size.cx || y >= size.cy) return false;
  return !(w->paint && w->paint->shape) || w->paint->shape->Contains(x, y);
}

namespace {

// Descends to the innermost child under the point. The first child hit wins, so the order of
// children decides between overlapping siblings.
Window* DeepestLocked(Window* w, POINT screen, const std::set<HWND>& skip) {
  // A point on the frame belongs to the window, not to its children.
  POINT origin = ClientOriginLocked(w);
  const RECT c = ClientInWindowLocked(*w);
  const POINT inClient{screen.x - origin.x, screen.y - origin.y};
  if (inClient.x < 0 || inClient.y < 0 || inClient.x >= c.right - c.left || inClient.y >= c.bottom - c.top) return w;
  for (HWND h : w->children) {
    Window* child = FindLocked(h);
    // A child passed over here takes its descendants with it, and the point falls to a later
    // sibling or to w.
    if (!child || skip.count(h) || !(child->style & WS_VISIBLE) || (child->style & WS_DISABLED)) continue;
    if (OnWindowLocked(child, screen)) return DeepestLocked(child, screen, skip);
  }
  return w;
}

HWND FindUnderLocked(POINT screen, const std::set<HWND>& skip) {
  for (HWND top : TopLevelLocked()) {
    Window* t = FindLocked(top);
    if (!t || skip.count(top) || t->messageOnly || !(t->style & WS_VISIBLE) || t->destroying) continue;
    if (!OnWindowLocked(t, screen)) continue;
    return DeepestLocked(t, screen, skip)->hwnd;
  }
  return HWND();
}

}  // namespace

// Asks the window found for its hit code; an HTTRANSPARENT answer adds it to skip and the search
// restarts from the top. After 64 such answers the result is empty.
HitResult HitTestPoint(POINT screen) {
  std::set<HWND> skip;
  for (int tries = 0; tries < 64; ++tries) {
    HWND hwnd;
    {
      // The lock covers the search only, since the message below runs window code and may wait
      // until the timeout.
      std::lock_guard lock(UiLock());
      hwnd = FindUnderLocked(screen, skip);
    }
    if (!hwnd) return {};
    DWORD_PTR hit = HTCLIENT;
    if (!SendMessageTimeout(hwnd, WM_NCHITTEST, 0,
                            MAKELPARAM(static_cast<unsigned>(screen.x), static_cast<unsigned>(screen.y)),
                            SMTO_ABORTIFHUNG, kHitTestTimeoutMs, &hit)) {
      // A window that does not answer in time still gets the point, as client area.
      hit = HTCLIENT;
    }
    // HTTRANSPARENT is -1, so the unsigned result is made signed before the comparison.
    const auto code = static_cast<LRESULT>(static_cast<LONG_PTR>(hit));
    if (code == HTTRANSPARENT) {
      skip.insert(hwnd);  // what lies beneath it gets the point
      continue;
    }
    return {hwnd, code};
  }
  return {};
}

}  // namespace dvr::display

using namespace dvr::ui;

HWND WindowFromPoint(POINT point) { return dvr::display::HitTestPoint(point).hwnd; }

// Looks at direct children only and sends no hit-test message. Outside the parent's client area
// the answer is null; inside it but on no child, the parent itself.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  std::lock_guard lock(UiLock());
  Window* p = FindLocked(parent);
  if (!p) return InvalidWindow(HWND());
  const RECT c = ClientInWindowLocked(*p);
  if (point.x < 0 || point.y < 0 || point.x >= c.right - c.left || point.y >= c.bottom - c.top) return HWND();
  const POINT origin = ClientOriginLocked(p);
  const POINT screen{point.x + origin.x, point.y + origin.y};
  for (HWND h : p->children) {
    Window* child = FindLocked(h);
    if (!child) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (child->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (child->exStyle & WS_EX_TRANSPARENT)) continue;
    if (dvr::display::OnWindowLocked(child, screen)) return h;
  }
  return parent;
}

// CWP_ALL sets no skip flag, so hidden, disabled and transparent children count too.
HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }
