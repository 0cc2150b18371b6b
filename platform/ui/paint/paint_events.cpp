// What showing, moving and destroying windows, and scrolling, repaint.
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/base/rect_functions.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/regions.h"
#include "platform/ui/core/display_port.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/window/window_rect.h"
#include "platform/ui/window/window_state.h"
#include "platform/ui/window/window_tree.h"

namespace dvr::ui {
namespace {

// Turns changes to windows into repainting. The hooks for showing, moving and destroying ask
// PlaceOf where the window stands in the tree, then redraw the window, or the part of the parent
// it uncovers, or tell the display about a top-level window. ScrollWindowEx moves the pixels, the
// pending update and, on request, the children before it invalidates what was uncovered. The UI
// lock is held just while window state is read or edited, and is released before redrawing, GDI
// and display calls.
constexpr UINT kRepaintAll = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;

struct Place {
  bool child = false;
  bool shown = false;
  HWND parent;
  HWND top;
};

// False for a window that is gone or message-only, as neither has pixels to repaint. `shown` takes
// the ancestors into account, not just the window's own style.
bool PlaceOf(HWND hwnd, Place* place) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w || w->messageOnly) return false;
  place->child = (w->style & WS_CHILD) != 0;
  place->parent = w->parent;
  place->top = TopLevelOfLocked(w)->hwnd;
  place->shown = ShownLocked(w);
  return true;
}

// Repaints the part of the parent a child covered (`rect`: its window
// rectangle in the parent's client coordinates), siblings included.
void ExposeInParent(HWND parent, const RECT& rect) {
  RedrawWindow(parent, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace

void PaintWindowShown(HWND hwnd, bool shown) {
  Place place;
  if (!PlaceOf(hwnd, &place)) return;
  if (shown) RedrawWindow(hwnd, nullptr, nullptr, kRepaintAll);
  // A hidden child leaves its old pixels in the surface it shares with its parent, so the parent
  // has to draw over them.
  if (place.child && !shown) {
    RECT rect{};
    {
      std::lock_guard lock(UiLock());
      if (Window* w = FindLocked(hwnd)) rect = w->rect;
    }
    ExposeInParent(place.parent, rect);
  }
  if (!place.child) Display().TopLevelChanged(hwnd);
}

// Expects the window to hold its new rectangle already, with `oldRect` in the same coordinates.
void PaintWindowMoved(HWND hwnd, const RECT& oldRect) {
  Place place;
  if (!PlaceOf(hwnd, &place)) return;
  RECT now{};
  {
    std::lock_guard lock(UiLock());
    if (Window* w = FindLocked(hwnd)) now = w->rect;
  }
  if (EqualRect(&now, &oldRect)) return;
  const bool resized = (now.right - now.left) != (oldRect.right - oldRect.left) ||
                       (now.bottom - now.top) != (oldRect.bottom - oldRect.top);
  // A child draws into its top-level window's surface, so even a plain move needs the old place
  // exposed and the child drawn again at the new one.
  if (place.child) {
    if (place.shown || IsWindowVisible(place.parent)) ExposeInParent(place.parent, oldRect);
    RedrawWindow(hwnd, nullptr, nullptr, kRepaintAll);
    return;
  }
  // A top-level surface starts at the window's own corner, so its pixels stay valid when the
  // window only moves; just a new size calls for repainting.
  if (resized) RedrawWindow(hwnd, nullptr, nullptr, kRepaintAll);
  Display().TopLevelChanged(hwnd);
}

// Has to run before the window is marked as destroying: ShownLocked fails from then on, and the
// area under a child would not be exposed.
void PaintWindowDestroying(HWND hwnd) {
  Place place;
  if (!PlaceOf(hwnd, &place)) return;
  if (!place.child) {
    Display().TopLevelClosing(hwnd);
    return;
  }
  if (!place.shown) return;
  RECT rect{};
  {
    std::lock_guard lock(UiLock());
    if (Window* w = FindLocked(hwnd)) rect = w->rect;
  }
  ExposeInParent(place.parent, rect);
}

}  // namespace dvr::ui

using namespace dvr::ui;

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
                   LPRECT update, UINT flags) {
  RECT client{};
  if (!GetClientRect(hwnd, &client)) return ERROR;
  RECT area = scroll ? *scroll : client;
  // `clip` cuts the source area as well as the destination, so pixels outside it neither move nor
  // get overwritten.
  IntersectRect(&area, &area, &client);
  if (clip) IntersectRect(&area, &area, clip);
  // Move the pixels through a copy: source and destination overlap.
  HDC dc = GetDC(hwnd);
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (dc && w > 0 && h > 0) {
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bits = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(mem, bits);
    BitBlt(mem, 0, 0, w, h, dc, area.left, area.top, SRCCOPY);
    // Set after the copy out, to drop pixels that would land outside the area.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    BitBlt(dc, area.left + dx, area.top + dy, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bits);
    DeleteDC(mem);
  }
  if (dc) ReleaseDC(hwnd, dc);
  // What was uncovered, plus the pending update moved along.
  dvr::Region uncovered(area);
  // For an area of 100 by 80 and dy = -20, `moved` covers rows -20 to 59, which leaves rows 60 to
  // 79 uncovered.
  RECT moved = area;
  OffsetRect(&moved, dx, dy);
  uncovered = uncovered.Combine(dvr::Region(moved), dvr::Region::Op::Diff);
  {
    std::lock_guard lock(UiLock());
    if (Window* win = FindLocked(hwnd); win && win->paint) {
      // Stale pixels moved with the rest, so their update has to follow: pending rows 50 to 59
      // become 30 to 39 when dy is -20. Parts outside the area stay where they are, and parts
      // shifted out of it are dropped.
      dvr::Region inside = win->paint->update.Intersect(area);
      inside.Offset(dx, dy);
      win->paint->update = win->paint->update.Combine(dvr::Region(area), dvr::Region::Op::Diff)
                               .Combine(inside.Intersect(area), dvr::Region::Op::Or);
    }
  }
  if (flags & SW_SCROLLCHILDREN) {
    // The handles are collected before the first move, so repositioning cannot disturb the walk
    // through the siblings.
    std::vector<HWND> children;
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
    for (HWND c : children) {
      RECT r{};
      GetWindowRect(c, &r);
      // The rectangle is converted as two points, from the screen to the parent's client area,
      // which is where SetWindowPos places a child.
      MapWindowPoints(HWND(), hwnd, reinterpret_cast<POINT*>(&r), 2);
      SetWindowPos(c, HWND(), r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (flags & (SW_INVALIDATE | SW_ERASE)) {
    // InvalidateRgn takes a handle, so the region is wrapped in a temporary one.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    SetRegionOfHandle(rgn, uncovered);
    InvalidateRgn(hwnd, rgn, (flags & SW_ERASE) ? TRUE : FALSE);
    DeleteObject(rgn);
  }
  // The uncovered area is reported even when the flags ask for no invalidation, so the caller can
  // repaint it itself.
  if (updateRegion) SetRegionOfHandle(updateRegion, uncovered);
  if (update) *update = uncovered.Box();
  return uncovered.Kind();
}

// Children move along only when no scroll rectangle is given.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (scroll ? 0u : SW_SCROLLCHILDREN)) != ERROR;
}
