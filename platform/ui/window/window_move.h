// Moving a window with the mouse, as DefWindowProc does for a press on the
// caption (WM_NCLBUTTONDOWN with HTCAPTION) and for WM_SYSCOMMAND SC_MOVE
// (borderless pages send SC_MOVE | HTCAPTION from their WM_LBUTTONDOWN).
//
// TrackWindowMove sends WM_ENTERSIZEMOVE, then moves the window by the
// distance the pointer went from `start` (screen coordinates) until the
// left button goes up, in the modal loop of pointer_loop.h; Escape puts
// the window back. WM_EXITSIZEMOVE follows. A child window moves inside
// its parent.
#pragma once

#include "platform/ui/window/window.h"

#ifndef WM_ENTERSIZEMOVE
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#endif

namespace dvr::ui {

void TrackWindowMove(HWND hwnd, POINT start);

}  // namespace dvr::ui
