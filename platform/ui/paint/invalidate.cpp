// Invalidation, validation and painting now.
#include "platform/gdi/objects.h"
#include "platform/base/rect_functions.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/regions.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/window/window_tree.h"

namespace dvr::ui {
namespace {

// Sends the pending WM_NCPAINT and WM_ERASEBKGND of one window now.
void EraseNow(HWND hwnd) {
  bool frame = false, erase = false;
  Region update;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w || !w->paint) return;
    frame = w->paint->frame;
    erase = w->paint->erase;
    update = w->paint->update;
    // Cleared before the messages go out, so a handler that gets back here does not send them
    // twice, and a request it makes meanwhile is kept. The update region stays, so the window is
    // still due its WM_PAINT.
    w->paint->frame = w->paint->erase = false;
  }
  // Sent after the lock is released, as the handler may call functions that take it.
  if (frame) SendMessage(hwnd, WM_NCPAINT, 1, 0);
  if (!erase) return;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  SetRegionOfHandle(clip, update);
  SelectClipRgn(dc, clip);
  // The DC clips to a copy of the region, so the temporary handle can go at once.
  DeleteObject(clip);
  SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(hwnd, dc);
}

// Lists a window ahead of its descendants; siblings come out last one first, because the stack is
// popped from its back. The list is a snapshot: EraseNow looks each handle up again and skips a
// window destroyed in between.
std::vector<HWND> TreeOf(HWND hwnd) {
  std::vector<HWND> out;
  std::lock_guard lock(UiLock());
  std::vector<HWND> stack{hwnd};
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    Window* w = FindLocked(h);
    if (!w) continue;
    out.push_back(h);
    stack.insert(stack.end(), w->children.begin(), w->children.end());
  }
  return out;
}

// Paints `hwnd` (and its descendants with `children`) until nothing in
// the tree is left to paint. Bounded, so a handler that invalidates itself
// while painting cannot keep the caller here for ever.
void PaintNow(HWND hwnd, bool children) {
  // The next window is searched for afresh in each round, because the handler just run may have
  // painted, invalidated, hidden or destroyed others. A round sends one paint, so one call paints
  // at most 4096 times.
  for (int round = 0; round < 4096; ++round) {
    HWND next;
    {
      std::lock_guard lock(UiLock());
      Window* w = FindLocked(hwnd);
      if (!w || !ShownLocked(w)) return;
      if (!children) {
        if (!NeedsPaintLocked(*w)) return;
        next = hwnd;
      } else {
        Window* found = NextPaintInTreeLocked(w);
        if (!found) return;
        next = found->hwnd;
      }
    }
    SendPaint(next);
  }
}

// Turns the two optional arguments into one area. With neither given, `whole` is set and `out` is
// left alone; false means the region handle could not be read.
bool ResolveArea(const RECT* rect, HRGN region, Region* out, bool* whole) {
  *whole = !rect && !region;
  if (rect) *out = Region(*rect);
  if (region && !RegionOfHandle(region, out)) return false;
  return true;
}

}  // namespace
}  // namespace dvr::ui

using namespace dvr::ui;

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  if (!hwnd) return FALSE;
  dvr::Region area;
  bool whole = false;
  if (!ResolveArea(rect, region, &area, &whole)) return FALSE;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow(FALSE);
    if (flags & RDW_INVALIDATE) {
      InvalidateLocked(w, whole ? nullptr : &area, flags);
    } else if (flags & RDW_INTERNALPAINT) {
      // A null area would stand for the whole window, so an internal paint without RDW_INVALIDATE
      // passes an empty region instead.
      const dvr::Region none;
      InvalidateLocked(w, &none, flags);
    }
    if (flags & RDW_VALIDATE) ValidateLocked(w, whole ? nullptr : &area, flags);
  }
  const bool children = (flags & RDW_ALLCHILDREN) != 0;
  if (flags & RDW_ERASENOW) {
    // Erasing comes before painting, so with both flags set the pending frame and erase requests
    // are already taken when PaintNow starts.
    for (HWND h : children ? TreeOf(hwnd) : std::vector<HWND>{hwnd}) EraseNow(h);
  }
  if (flags & RDW_UPDATENOW) PaintNow(hwnd, children);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) { return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE); }

BOOL ValidateRgn(HWND hwnd, HRGN region) { return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE); }

BOOL UpdateWindow(HWND hwnd) {
  {
    std::lock_guard lock(UiLock());
    // PaintNow returns silently for an unknown window, so the error is reported here.
    if (!FindLocked(hwnd)) return InvalidWindow(FALSE);
  }
  PaintNow(hwnd, true);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  // Done before the lock is taken and the region read: the handlers it runs may change the region
  // or destroy the window, which is why the window is looked up only afterwards.
  if (erase) EraseNow(hwnd);
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return InvalidWindow(FALSE);
  // A window without paint state counts as having an empty update region, so the answer is FALSE.
  const dvr::Region update = w->paint ? w->paint->update : dvr::Region();
  if (rect) *rect = update.Box();
  return update.Empty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
  if (erase) EraseNow(hwnd);
  dvr::Region update;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow(ERROR);
    if (w->paint) update = w->paint->update;
  }
  if (!SetRegionOfHandle(region, update)) return ERROR;
  return update.Kind();
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  dvr::Region shape;
  // Copied first, since the handle is deleted further down. On each ERROR return the window is
  // unchanged and the region still belongs to the caller.
  if (region && !RegionOfHandle(region, &shape)) return ERROR;
  RECT old{};
  bool child = false;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow(ERROR);
    PaintState& ps = PaintOfLocked(*w);
    if (region) {
      ps.shape = shape;
    } else {
      ps.shape.reset();
    }
    old = w->rect;
    child = (w->style & WS_CHILD) != 0;
  }
  // The system owns the region from here on.
  if (region) DeleteObject(region);
  if (redraw) {
    // A new shape can uncover what lies behind a child, so the parent repaints the child's
    // rectangle; RDW_ALLCHILDREN takes in the siblings there as well.
    if (child) RedrawWindow(GetParent(hwnd), &old, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
  dvr::Region shape;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow(ERROR);
    // An unshaped window answers ERROR and leaves `region` as it was.
    if (!w->paint || !w->paint->shape) return ERROR;
    shape = *w->paint->shape;
  }
  if (!SetRegionOfHandle(region, shape)) return ERROR;
  return shape.Kind();
}
