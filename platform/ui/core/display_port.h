// Internal: what the window layer tells the display, which shows (or, with
// no screen, keeps) the top-level windows' backing surfaces.
//
// The display library implements it (platform/display); its calls come on
// the thread that changed the window, never under UiLock, and must not
// block on a window's thread.
#pragma once

#include <cairo.h>

#include "platform/base/wintypes.h"

namespace dvr::ui {

class DisplayPort {
 public:
  virtual ~DisplayPort() = default;
  // A top-level window was shown, hidden, moved, resized or retitled; the
  // display reads its state again.
  virtual void TopLevelChanged(HWND top) = 0;
  // A top-level window is about to go: its surface still holds its last
  // picture (for DVR_SNAPSHOT_DIR).
  virtual void TopLevelClosing(HWND top) = 0;
  // Pixels of `area` (surface coordinates) of the top-level window's
  // backing surface were drawn.
  virtual void SurfacePainted(HWND top, cairo_surface_t* surface, const RECT& area) = 0;
  // True when the top-level windows are shown on a screen someone can see
  // (not kept in memory only).
  virtual bool ShowsOnScreen() const { return false; }
};

// The display of this process, chosen and started on first use.
DisplayPort& Display();

// DefWindowProc's share of input (WM_SETCURSOR, WM_MOUSEACTIVATE): true
// when `message` belongs to it.
bool DefInputProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

}  // namespace dvr::ui
