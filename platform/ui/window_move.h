// Moving a window with the mouse, as DefWindowProc does for a press on the
// caption (WM_NCLBUTTONDOWN with HTCAPTION) and for WM_SYSCOMMAND SC_MOVE
// (borderless pages send SC_MOVE | HTCAPTION from their WM_LBUTTONDOWN).
//
// TrackWindowMove runs a modal loop on the calling thread, the window's:
// it takes the capture, sends WM_ENTERSIZEMOVE, and moves the window by
// the distance the pointer went from `start` (screen coordinates) for each
// mouse message it takes from the queue, using the point where the pointer
// was when the message was posted, so moves queued before the window moved
// still count from where they happened. It ends at the left button's
// release (a WM_xLBUTTONUP, or an empty queue with the button up: the
// window then follows the pointer's last position), at Escape (the window
// goes back), when the capture is taken away or the window is destroyed,
// and at WM_QUIT (posted again for the outer loop). Other key and mouse
// messages are swallowed; everything else is dispatched. WM_EXITSIZEMOVE
// follows. A child window moves inside its parent.
//
// Tests inject the whole drag (press, moves, release) before letting their
// loop run: with the button still held and nothing queued, the loop waits
// for input as it does on a display.
#pragma once

#include "platform/ui/window.h"

#ifndef WM_ENTERSIZEMOVE
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#endif

namespace dvr::ui {

void TrackWindowMove(HWND hwnd, POINT start);

}  // namespace dvr::ui
