// Rectangles, positions and z-order.
#include "platform/ui/window/window_rect.h"

#include <algorithm>

#include "platform/kernel/thread.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/non_client.h"
#include "platform/ui/paint/paint.h"
#include "platform/base/rect_functions.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/core/ui_internal.h"
#include "platform/ui/window/window_state.h"

namespace dvr::ui {
namespace {

// Under UiLock: moves `w` in its sibling list as `insertAfter` says.
void ReorderLocked(Window& w, HWND insertAfter) {
  auto& list = SiblingsLocked(w);
  // The style bit changes before a place is chosen, so the topmost test further down already sees
  // the window's new state.
  if (insertAfter == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
  if (insertAfter == HWND_NOTOPMOST) w.exStyle &= ~WS_EX_TOPMOST;
  // Taken out before any iterator is made: erasing would invalidate them, and the insert at the
  // end must not list the window twice.
  std::erase(list, w.hwnd);
  // A child with WS_EX_TOPMOST does not count, so HWND_TOP takes a child to the very front of its
  // siblings.
  auto topmost = [&](HWND h) {
    Window* o = FindLocked(h);
    return o && (o->exStyle & WS_EX_TOPMOST) && !(o->style & WS_CHILD);
  };
  auto it = list.begin();
  if (insertAfter == HWND_BOTTOM) {
    it = list.end();
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    // Non-topmost top-level windows stay below the topmost ones.
    if (!(w.exStyle & WS_EX_TOPMOST)) it = std::find_if_not(list.begin(), list.end(), topmost);
  } else {
    it = std::find(list.begin(), list.end(), insertAfter);
    // The front of the list is the top of the z-order. With siblings A, B, C, going behind A lands
    // between A and B; an `insertAfter` that is not a sibling means the front.
    it = it == list.end() ? list.begin() : it + 1;
  }
  list.insert(it, w.hwnd);
}

// Moving, sizing and a frame change ask the window for its client area.
bool AsksClientArea(UINT flags) {
  // Only both flags together mean that nothing moves or sizes: BringWindowToTop passes both and
  // does not ask, MoveWindow passes neither and does.
  return (flags & SWP_FRAMECHANGED) || (flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
}

struct Placed {
  RECT oldRect{};
  bool reframed = false;  // the client area moved inside a window of the same size
  bool activate = false;
};

// Under UiLock: puts the window at `target` with the client area it
// answered (null: not asked) and in the z-order `pos` asks.
Placed PlaceLocked(Window& w, const WINDOWPOS& pos, const RECT& target, const RECT* answer) {
  Placed placed;
  placed.oldRect = w.rect;
  // Measured before `w.rect` changes, to be compared with the client area after the placement.
  const RECT oldClient = ClientInWindowLocked(w);
  w.rect = target;
  if (answer) KeepClientAreaLocked(w, target, *answer);
  const RECT client = ClientInWindowLocked(w);
  const bool sameSize = placed.oldRect.right - placed.oldRect.left == target.right - target.left &&
                        placed.oldRect.bottom - placed.oldRect.top == target.bottom - target.top;
  // A 200 x 150 window moved without resizing counts as reframed only if SWP_FRAMECHANGED was
  // given or its client area shifted inside it.
  placed.reframed = sameSize && ((pos.flags & SWP_FRAMECHANGED) || !EqualRect(&oldClient, &client));
  if (!(pos.flags & SWP_NOZORDER)) ReorderLocked(w, pos.hwndInsertAfter);
  // Only decided here: activation has to wait until the caller has released UiLock and sent its
  // messages.
  placed.activate = !(pos.flags & SWP_NOACTIVATE) && !(w.style & WS_CHILD) && w.threadId == GetCurrentThreadId();
  return placed;
}

bool ScreenOrigin(HWND hwnd, POINT* origin) {
  // Null and the desktop both stand for the screen, so mapping to or from them adds nothing.
  if (!hwnd || IsDesktop(hwnd)) {
    *origin = POINT{0, 0};
    return true;
  }
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return InvalidWindow(false);
  *origin = ClientOriginLocked(w);
  return true;
}

// Client to screen (sign 1) or back (-1).
BOOL ShiftByClientOrigin(HWND hwnd, LPPOINT point, int sign) {
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // With the client origin at 101,101, client point 5,5 becomes screen point 106,106, and sign -1
  // takes it back. The point is left as it was when the window is unknown.
  POINT o{};
  if (!ScreenOrigin(hwnd, &o)) return FALSE;
  point->x += sign * o.x;
  point->y += sign * o.y;
  return TRUE;
}

// A window's rectangle as `measure` reads it under UiLock; the desktop's
// is the screen.
template <class Measure>
BOOL MeasureWindow(HWND hwnd, LPRECT rect, Measure measure) {
  // The pointer is checked before the handle, so a call with both wrong reports
  // ERROR_INVALID_PARAMETER.
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (IsDesktop(hwnd)) {
    *rect = kScreenRect;
    return TRUE;
  }
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return InvalidWindow(FALSE);
  *rect = measure(*w);
  return TRUE;
}

}  // namespace
}  // namespace dvr::ui

using namespace dvr::ui;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // The working copy that the window procedure may edit. After WM_WINDOWPOSCHANGING, `pos` and
  // `pos.flags` count, not the arguments.
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow(FALSE);
    // Values the caller told us to ignore are replaced by the current ones, so the procedure and
    // `target` get real coordinates.
    if (flags & SWP_NOMOVE) pos.x = w->rect.left, pos.y = w->rect.top;
    if (flags & SWP_NOSIZE) pos.cx = w->rect.right - w->rect.left, pos.cy = w->rect.bottom - w->rect.top;
  }
  if (!(flags & SWP_NOSENDCHANGING)) SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  // A negative size becomes empty: x 10 with cx -5 gives left and right both 10.
  const RECT target{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
  RECT answer{};
  const bool answered = AsksClientArea(pos.flags) && AskClientArea(hwnd, target, &pos, &answer);
  Placed placed;
  {
    std::lock_guard lock(UiLock());
    // Looked up again because the lock was free while the messages ran, and a handler may have
    // destroyed the window.
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow(FALSE);
    placed = PlaceLocked(*w, pos, target, answered ? &answer : nullptr);
  }
  PaintWindowMoved(hwnd, placed.oldRect);
  // A new frame on a window that kept its size is repainted too (a resized
  // one already is).
  if (placed.reframed) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  // Shown without activating; that is left to the end, after WM_WINDOWPOSCHANGED.
  if (pos.flags & SWP_SHOWWINDOW) ApplyShow(hwnd, true, false);
  if (pos.flags & SWP_HIDEWINDOW) ApplyShow(hwnd, false, false);
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (placed.activate && IsWindowVisible(hwnd)) SetActiveWindow(hwnd);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  // SWP_NOZORDER keeps the null `insertAfter`, which equals HWND_TOP, from raising the window. The
  // repaint argument is not used.
  return SetWindowPos(hwnd, HWND(), x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  return MeasureWindow(hwnd, rect, [](Window& w) {
    // A child's `rect` is relative to its parent, so the screen corner is worked back from the
    // client origin: origin 101 with the client area 1 pixel inside gives 100. `rect` supplies
    // only the size.
    POINT origin = ClientOriginLocked(&w);
    const RECT client = ClientInWindowLocked(w);
    origin.x -= client.left;
    origin.y -= client.top;
    return RECT{origin.x, origin.y, origin.x + (w.rect.right - w.rect.left), origin.y + (w.rect.bottom - w.rect.top)};
  });
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  return MeasureWindow(hwnd, rect, [](Window& w) {
    const RECT client = ClientInWindowLocked(w);
    return RECT{0, 0, client.right - client.left, client.bottom - client.top};
  });
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  if (count && !points) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  POINT a{}, b{};
  // Both origins are found before a point is touched, so a failure leaves the whole array
  // unchanged.
  if (!ScreenOrigin(from, &a) || !ScreenOrigin(to, &b)) return 0;
  // From a client origin of 101,101 to one of 50,60, each point moves by 51,41.
  LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  SetLastError(ERROR_SUCCESS);  // a zero offset is a success too
  // Each offset keeps its low 16 bits, so a caller must read the halves as signed shorts: -5
  // arrives as 0xFFFB.
  return MAKELONG(static_cast<unsigned>(dx), static_cast<unsigned>(dy));
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) { return ShiftByClientOrigin(hwnd, point, 1); }

BOOL ScreenToClient(HWND hwnd, LPPOINT point) { return ShiftByClientOrigin(hwnd, point, -1); }
