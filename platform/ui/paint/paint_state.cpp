// Frames, visible regions, backing surfaces and update regions.
#include "platform/gdi/objects.h"
#include "platform/base/rect_functions.h"
#include "platform/ui/paint/paint_state.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/system_metrics.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/window/window_tree.h"

namespace dvr::ui {
namespace {

// Keeps what windows still have to paint and where their pixels live. A top-level window owns one
// backing surface that its children share, so visibility, clipping and offsets are found by
// walking up through the parents. InvalidateLocked adds to an update region and hands the area
// down to children, ValidateLocked takes it away, and NextPaintLocked searches the trees for a
// window still due. Update regions are in client coordinates, shapes in window coordinates, and a
// child's rectangle in its parent's client coordinates. The Locked functions rely on the caller
// holding the UI lock.
Region Offset(Region r, int dx, int dy) {
  r.Offset(dx, dy);
  return r;
}

// The window's own area (window rect, cut by its shape) in its parent's
// client coordinates.
Region AreaInParentLocked(const Window& w) {
  Region area(w.rect);
  if (w.paint && w.paint->shape) area = area.Combine(Offset(*w.paint->shape, w.rect.left, w.rect.top), Region::Op::And);
  return area;
}

// `r` less `in` on each side; a window too small for its frame keeps an
// empty client area at the frame's top-left inner corner.
RECT Inset(const RECT& r, const RECT& in) {
  RECT c{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
  c.right = std::max(c.right, c.left);
  c.bottom = std::max(c.bottom, c.top);
  return c;
}

// Null both for a top-level window, even when its `parent` is set, and for a child whose parent is
// gone; callers that must tell these apart test WS_CHILD as well.
Window* ParentLocked(const Window* w) { return (w->style & WS_CHILD) ? FindLocked(w->parent) : nullptr; }

}  // namespace

// Gives up just the window's own reference; code that took another, as ReleaseDC does, keeps the
// pixels alive until it lets go.
PaintState::~PaintState() {
  if (surface) cairo_surface_destroy(surface);
}

// Creates the state on first use. Code that only reads tests `paint` for null instead, so windows
// that never painted carry none.
PaintState& PaintOfLocked(Window& w) {
  if (!w.paint) w.paint = std::make_shared<PaintState>();
  return *w.paint;
}

// One edge width counts on all four sides; the caption adds to the top, the bars to the right and
// bottom. With an edge of 3, a caption of 23 and a vertical bar of 17 the insets are left 3, top
// 26, right 20, bottom 3.
RECT FrameInsets(DWORD style, DWORD exStyle) {
  int edge = 0;
  if (style & WS_THICKFRAME) {
    edge = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    edge = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    edge = GetSystemMetrics(SM_CXBORDER);
  }
  // These edges add to the frame chosen above instead of replacing it.
  if (exStyle & WS_EX_CLIENTEDGE) edge += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) edge += GetSystemMetrics(SM_CXBORDER);
  int caption = 0;
  if ((style & WS_CAPTION) == WS_CAPTION) {
    caption = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  }
  // Shown scroll bars stand inside the edges, beside the client area.
  const int right = (style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int bottom = (style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  return RECT{edge, edge + caption, edge + right, edge + bottom};
}

// With barStylesElsewhere set, the scroll bar bits do not count for the frame, so no room is kept
// for bars and hit tests find none.
DWORD FrameStyleLocked(const Window& w) {
  return w.barStylesElsewhere ? w.style & ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL) : w.style;
}

RECT FrameInsetsLocked(const Window& w) { return FrameInsets(FrameStyleLocked(w), w.exStyle); }

SIZE WindowSizeLocked(const Window& w) { return SIZE{w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}; }

RECT StyleClientArea(DWORD style, DWORD exStyle, const RECT& window) {
  return Inset(window, FrameInsets(style, exStyle));
}

// Insets the window chose itself win over those of its styles.
RECT ClientInWindowLocked(const Window& w) {
  const SIZE size = WindowSizeLocked(w);
  return Inset(RECT{0, 0, size.cx, size.cy}, w.chosenInsets ? *w.chosenInsets : FrameInsetsLocked(w));
}

// Each level adds the window's position and its frame. A top-level window at (100, 100) with
// insets left 8 and top 31, holding a frameless child at (10, 20), gives (118, 151) for the child.
POINT ClientOriginLocked(const Window* w) {
  POINT origin{0, 0};
  while (w) {
    const RECT client = ClientInWindowLocked(*w);  // inside the frame
    origin.x += w->rect.left + client.left;
    origin.y += w->rect.top + client.top;
    w = (w->style & WS_CHILD) ? FindLocked(w->parent) : nullptr;
  }
  return origin;
}

// Gives the window's corner, not its client area's. The top-level rectangle is left out because
// the surface starts there: a child at (10, 20) under insets left 8 and top 31 lies at (18, 51).
POINT WindowInSurfaceLocked(const Window* w) {
  POINT p{0, 0};
  for (const Window* c = w; c && (c->style & WS_CHILD); c = ParentLocked(c)) {
    const Window* parent = ParentLocked(c);
    if (!parent) break;
    const RECT client = ClientInWindowLocked(*parent);
    p.x += c->rect.left + client.left;
    p.y += c->rect.top + client.top;
  }
  return p;
}

bool ShownLocked(const Window* w) {
  if (!w || w->messageOnly) return false;
  for (; w; w = ParentLocked(w)) {
    if (!(w->style & WS_VISIBLE) || w->destroying) return false;
    if (w->paint && w->paint->redrawOff) return false;
    // ParentLocked returns null for an orphaned child as it does at the top of the tree, so
    // without this test an orphan would count as shown.
    if ((w->style & WS_CHILD) && !FindLocked(w->parent)) return false;
  }
  return true;
}

// A pending erase alone does not make a window due; it goes along with an update region.
bool NeedsPaintLocked(const Window& w) {
  return w.paint && (!w.paint->update.Empty() || w.paint->internal || w.paint->frame);
}

// The result is in surface coordinates, and empty for a window that is not shown, which makes
// drawing through its DC have no effect.
Region VisibleRegionLocked(const Window* w, bool clientOnly) {
  if (!ShownLocked(w)) return Region();
  // Built in the window's own coordinates, then moved to the surface.
  const SIZE size = WindowSizeLocked(*w);
  Region vis(clientOnly ? ClientInWindowLocked(*w) : RECT{0, 0, size.cx, size.cy});
  if (w->paint && w->paint->shape) vis = vis.Combine(*w->paint->shape, Region::Op::And);
  // Applies only to client DCs: without WS_CLIPCHILDREN the window may draw over its children,
  // which is why BeginPaint invalidates them again.
  if (clientOnly && (w->style & WS_CLIPCHILDREN)) {
    const RECT client = ClientInWindowLocked(*w);
    for (HWND h : w->children) {
      const Window* c = FindLocked(h);
      if (!c || !(c->style & WS_VISIBLE)) continue;
      vis = vis.Combine(Offset(AreaInParentLocked(*c), client.left, client.top), Region::Op::Diff);
    }
  }
  // Walk up: `dx, dy` take the current window's coordinates into its
  // parent's window coordinates.
  int dx = 0, dy = 0;
  for (const Window* c = w; (c->style & WS_CHILD);) {
    const Window* p = ParentLocked(c);
    if (!p) return Region();
    const RECT pc = ClientInWindowLocked(*p);
    dx += c->rect.left + pc.left;
    dy += c->rect.top + pc.top;
    Region inParent = Offset(vis, dx, dy);
    // Whatever sticks out of the parent's client area is cut off, at each level up to the top.
    inParent = inParent.Intersect(pc);
    if (p->paint && p->paint->shape) inParent = inParent.Combine(*p->paint->shape, Region::Op::And);
    // Tested for each ancestor too, so a window above an ancestor with this style also cuts the
    // region of the windows inside it.
    if (c->style & WS_CLIPSIBLINGS) {
      for (HWND h : p->children) {
        if (h == c->hwnd) break;  // siblings before it lie above it
        const Window* s = FindLocked(h);
        if (!s || !(s->style & WS_VISIBLE)) continue;
        inParent = inParent.Combine(Offset(AreaInParentLocked(*s), pc.left, pc.top), Region::Op::Diff);
      }
    }
    // Goes back to the starting window's coordinates, because `dx, dy` hold the whole way up so
    // far and the next level applies the new total afresh.
    vis = Offset(inParent, -dx, -dy);
    c = p;
  }
  return Offset(vis, dx, dy);
}

// The pointer is borrowed from the window's PaintState; whoever uses it after releasing the UI
// lock has to take a reference first, since a resize or destruction drops this one. Null for
// children, message-only windows and empty sizes.
cairo_surface_t* SurfaceOfLocked(Window* top) {
  if (!top || top->messageOnly || (top->style & WS_CHILD)) return nullptr;
  const SIZE size = WindowSizeLocked(*top);
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  PaintState& ps = PaintOfLocked(*top);
  if (ps.surface && cairo_image_surface_get_width(ps.surface) == size.cx &&
      cairo_image_surface_get_height(ps.surface) == size.cy) {
    return ps.surface;
  }
  cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.cx, size.cy);
  // On failure the old surface stays with the window, so a later call can try again.
  if (cairo_surface_status(fresh) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(fresh);
    return nullptr;
  }
  if (ps.surface) {
    // Keep what was drawn where both sizes overlap; the rest is repainted.
    cairo_surface_flush(ps.surface);
    const int w = std::min(size.cx, cairo_image_surface_get_width(ps.surface));
    const int h = std::min(size.cy, cairo_image_surface_get_height(ps.surface));
    // Goes row by row because the two strides can differ; RGB24 takes 4 bytes a pixel, hence `w *
    // 4`.
    for (int y = 0; y < h; ++y) {
      std::memcpy(cairo_image_surface_get_data(fresh) + y * cairo_image_surface_get_stride(fresh),
                  cairo_image_surface_get_data(ps.surface) + y * cairo_image_surface_get_stride(ps.surface),
                  static_cast<std::size_t>(w) * 4);
    }
    // The pixels were written behind cairo's back, so it has to be told before it draws on them.
    cairo_surface_mark_dirty(fresh);
    cairo_surface_destroy(ps.surface);
  }
  ps.surface = fresh;
  return fresh;
}

// A null `area` means the whole client area. Windows that are not shown are skipped;
// PaintWindowShown invalidates them in full when they appear.
void InvalidateLocked(Window* w, const Region* area, UINT flags) {
  if (!ShownLocked(w)) return;
  NoteInvalidatedLocked(*w);
  PaintState& ps = PaintOfLocked(*w);
  // Read before anything is added, so the queue is woken only when the window becomes due, not on
  // each further invalidation.
  const bool had = NeedsPaintLocked(*w);
  const RECT client = ClientInWindowLocked(*w);
  const RECT clientRect{0, 0, client.right - client.left, client.bottom - client.top};
  Region add = area ? area->Intersect(clientRect) : Region(clientRect);
  if (!add.Empty()) {
    ps.update = ps.update.Combine(add, Region::Op::Or);
    if (flags & RDW_ERASE) ps.erase = true;
  }
  const SIZE size = WindowSizeLocked(*w);
  // Without a frame the flag is not set, as it would make the window due with nothing to draw.
  const bool hasFrame = client.left || client.top || client.right != size.cx || client.bottom != size.cy;
  if ((flags & RDW_FRAME) && hasFrame) ps.frame = true;
  if (flags & RDW_INTERNALPAINT) ps.internal = true;
  if (!had && NeedsPaintLocked(*w)) {
    if (ThreadQueue* q = QueueOfLocked(w->threadId)) Wake(*q);
  }
  // RDW_ALLCHILDREN wins over RDW_NOCHILDREN; with neither, children are included unless the
  // window clips them out.
  const bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (!children || add.Empty()) return;
  InvalidateChildrenLocked(w, add, flags);
}

// Leaves `w` itself alone, so BeginPaint can use it to have children painted again after their
// parent. `add` is in the client coordinates of `w`.
void InvalidateChildrenLocked(Window* w, const Region& add, UINT flags) {
  for (HWND h : w->children) {
    Window* c = FindLocked(h);
    if (!c) continue;
    Region part = add.Combine(AreaInParentLocked(*c), Region::Op::And);
    if (part.Empty()) continue;
    const RECT cc = ClientInWindowLocked(*c);
    // For a child at (10, 20) with insets of 2, the parent's point (15, 30) becomes (3, 8).
    Region inChild = Offset(part, -(c->rect.left + cc.left), -(c->rect.top + cc.top));
    // The child's frame is repainted when the area touches it.
    const UINT childFlags = (flags & ~RDW_FRAME) | (part.Box().left < c->rect.left + cc.left ||
                                                            part.Box().top < c->rect.top + cc.top ||
                                                            part.Box().right > c->rect.left + cc.right ||
                                                            part.Box().bottom > c->rect.top + cc.bottom
                                                        ? RDW_FRAME
                                                        : 0u);
    InvalidateLocked(c, &inChild, childFlags);
  }
}

// A null `area` clears the whole update. Frame and internal paint requests stay unless their flags
// are given, so a window can remain due with an empty update.
void ValidateLocked(Window* w, const Region* area, UINT flags) {
  if (!w->paint) return;
  PaintState& ps = *w->paint;
  Region removed = area ? ps.update.Combine(*area, Region::Op::And) : ps.update;
  ps.update = area ? ps.update.Combine(*area, Region::Op::Diff) : Region();
  // An erase belongs to the update region, so it lapses once nothing is left to paint.
  if (ps.update.Empty()) ps.erase = false;
  if (flags & RDW_NOERASE) ps.erase = false;
  if (flags & RDW_NOFRAME) ps.frame = false;
  if (flags & RDW_NOINTERNALPAINT) ps.internal = false;
  const bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (!children) return;
  for (HWND h : w->children) {
    Window* c = FindLocked(h);
    if (!c || !c->paint) continue;
    const RECT cc = ClientInWindowLocked(*c);
    if (!area) {
      ValidateLocked(c, nullptr, flags);
      continue;
    }
    Region inChild = Offset(area->Combine(AreaInParentLocked(*c), Region::Op::And), -(c->rect.left + cc.left),
                            -(c->rect.top + cc.top));
    // An empty part is skipped because the call would still clear the child's erase, frame and
    // internal flags.
    if (!inChild.Empty()) ValidateLocked(c, &inChild, flags);
  }
}

namespace {

// A window is found before its children, since its painting may cover them. A hidden window, or
// one with redraw off, ends the search for everything below it.
Window* FindPaintBelowLocked(Window* w, HWND filter) {
  if (!(w->style & WS_VISIBLE) || (w->paint && w->paint->redrawOff)) return nullptr;
  if (NeedsPaintLocked(*w) && (!filter || w->hwnd == filter || IsDescendantLocked(w, filter))) return w;
  // Lower siblings first: the topmost one paints last and stays on top.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    if (Window* c = FindLocked(*it)) {
      if (Window* found = FindPaintBelowLocked(c, filter)) return found;
    }
  }
  return nullptr;
}

}  // namespace

Window* NextPaintInTreeLocked(Window* root) { return FindPaintBelowLocked(root, HWND()); }

Window* NextPaintLocked(ThreadQueue& q, HWND filter) {
  if (filter == HWND_MESSAGE || filter.value == static_cast<std::uint32_t>(-1)) return nullptr;
  // Nothing found anywhere is nothing found for any filter too, unless a
  // window invalidated since needs painting now.
  const std::uint64_t changes = PaintChangesLocked();
  // An equal count means the last full search found nothing and the count has not changed since,
  // so only the candidates need a look.
  if (q.nothingToPaintAt == changes) {
    const bool due = std::any_of(q.paintCandidates.begin(), q.paintCandidates.end(), [](HWND h) {
      Window* c = FindLocked(h);
      // ShownLocked checks the ancestors, which FindPaintBelowLocked does not, as it starts at the
      // candidate and only goes down.
      return c && ShownLocked(c) && FindPaintBelowLocked(c, HWND());
    });
    q.paintCandidates.clear();
    if (!due) return nullptr;
    // Resets the remembered count, because the candidates are cleared and the next call could no
    // longer find the due window through them.
    q.nothingToPaintAt = ~std::uint64_t{0};
  }
  for (HWND top : TopLevelLocked()) {
    Window* t = FindLocked(top);
    // A thread is handed only top-level trees it owns.
    if (!t || t->threadId != q.threadId || t->messageOnly || t->destroying) continue;
    if (Window* found = FindPaintBelowLocked(t, filter)) return found;
  }
  // Only a search without a filter proves that nothing is due; a filtered one may have passed over
  // other windows.
  if (!filter) q.nothingToPaintAt = changes;
  return nullptr;
}

}  // namespace dvr::ui
