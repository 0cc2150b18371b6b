// Internal: what the paint cycle keeps per window, and the geometry it
// needs (frames, client areas, visible regions, backing surfaces).
//
// Everything named ...Locked runs under UiLock. Coordinates: "window"
// coordinates start at a window's top-left corner (frame included),
// "client" ones at its client area's corner, "surface" ones at the corner
// of the top-level window whose backing surface holds the pixels.
#pragma once

#include <cairo.h>

#include <optional>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/region.h"
#include "platform/ui/core/ui_state.h"

namespace dvr::ui {

struct PaintState {
  Region update;          // client coordinates, within the client area
  bool erase = false;     // WM_ERASEBKGND due at the next BeginPaint
  bool frame = false;     // WM_NCPAINT due
  bool internal = false;  // RDW_INTERNALPAINT: a WM_PAINT without an update region
  bool redrawOff = false; // WM_SETREDRAW FALSE
  int beginPaints = 0;    // BeginPaint calls, to tell a handler that never validated
  std::optional<Region> shape;  // SetWindowRgn, window coordinates
  cairo_surface_t* surface = nullptr;  // top-level windows: the backing surface

  PaintState() = default;
  PaintState(const PaintState&) = delete;
  PaintState& operator=(const PaintState&) = delete;
  ~PaintState();
};

// The window's paint state, made on first use.
PaintState& PaintOfLocked(Window& w);

// Widths of the frame (and caption) on each side, from the styles.
RECT FrameInsets(DWORD style, DWORD exStyle);
RECT FrameInsetsLocked(const Window& w);
// The style the window's frame is drawn by: its style, less the scroll bar
// bits it keeps for another window.
DWORD FrameStyleLocked(const Window& w);
// The client area the styles leave inside `window` (any coordinates):
// DefWindowProc's answer to WM_NCCALCSIZE.
RECT StyleClientArea(DWORD style, DWORD exStyle, const RECT& window);
SIZE WindowSizeLocked(const Window& w);
// The client area in window coordinates: the styles' rule, or the edges
// the window chose in WM_NCCALCSIZE (non_client.h).
RECT ClientInWindowLocked(const Window& w);
// The client area's offset in screen coordinates.
POINT ClientOriginLocked(const Window* w);
// The window's top-left corner in its top-level window's surface.
POINT WindowInSurfaceLocked(const Window* w);
// Visible (WS_VISIBLE up the chain, redraw not switched off up the chain).
bool ShownLocked(const Window* w);
bool NeedsPaintLocked(const Window& w);

// The pixels of the top-level surface the window may draw on, in surface
// coordinates: its client area (or whole window) cut by its and its
// ancestors' window regions and client areas, less overlapping siblings
// where WS_CLIPSIBLINGS asks and, for the client area, less its children
// where WS_CLIPCHILDREN asks. Empty for a hidden window.
Region VisibleRegionLocked(const Window* w, bool clientOnly);

// The top-level window's backing surface at its current size (made or
// resized as needed; kept pixels stay), or null for a message-only or
// empty window. The pointer lives while the state does; take a reference
// to keep it beyond UiLock.
cairo_surface_t* SurfaceOfLocked(Window* top);

// Adds `area` (client coordinates; null: the whole client area) to the
// update region with RedrawWindow's flags, and passes it to the children
// the flags select. Wakes the owner thread when it gains a paint.
void InvalidateLocked(Window* w, const Region* area, UINT flags);
void ValidateLocked(Window* w, const Region* area, UINT flags);
// The children's part of `area` (w's client coordinates), passed on as
// InvalidateLocked passes it.
void InvalidateChildrenLocked(Window* w, const Region& area, UINT flags);

// Under UiLock: the window of the calling thread's queue that should get
// the next WM_PAINT (parents before children, lower siblings first), or null.
Window* NextPaintLocked(ThreadQueue& q, HWND filter);

}  // namespace dvr::ui

namespace dvr::ui {

// Under UiLock: the first window of `root`'s tree (root included) in
// paint order that has something to paint, or null.
Window* NextPaintInTreeLocked(Window* root);
// Under UiLock: message retrieval's WM_PAINT, when one passes the filter.
bool TakePaintLocked(ThreadQueue& q, HWND filter, UINT filterMin, UINT filterMax, MSG* out);
bool PaintPendingLocked(ThreadQueue& q);
// Sends WM_PAINT and validates the window when the handler never called
// BeginPaint.
LRESULT SendPaint(HWND hwnd);

// The window layer's events the paint cycle follows.
void PaintWindowShown(HWND hwnd, bool shown);
void PaintWindowMoved(HWND hwnd, const RECT& oldRect);
void PaintWindowDestroying(HWND hwnd);

// Region objects: the pixels of a region handle, and a handle for pixels.
bool RegionOfHandle(HRGN handle, Region* out);
bool SetRegionOfHandle(HRGN handle, const Region& region);

}  // namespace dvr::ui
