// Window rectangles and coordinates.
//
// A child's position is kept relative to its parent's client area, a
// top-level window's in screen coordinates. The client area lies inside
// the frame (paint.h): where the window's answer to WM_NCCALCSIZE put it.
// The desktop's rectangle is the screen, 1920 x 1080 until a display says
// otherwise.
//
// SetWindowPos sends WM_WINDOWPOSCHANGING (the procedure may change the
// WINDOWPOS); then, when the window is moved or sized or SWP_FRAMECHANGED
// is given, WM_NCCALCSIZE (wParam TRUE; NCCALCSIZE_PARAMS with the new
// window rectangle, the old one and the old client area, in the parent's
// client coordinates, and the WINDOWPOS), whose answer becomes the client
// area; it applies the placement, then sends WM_WINDOWPOSCHANGED, whose
// default handling sends WM_MOVE (client origin) and WM_SIZE
// (SIZE_RESTORED, client size) as Windows does, also after a frame change.
// A style changed with SetWindowLong takes effect on a window that chose
// its own client area when SWP_FRAMECHANGED asks it again. Flags
// understood: SWP_NOSIZE, SWP_NOMOVE, SWP_NOZORDER, SWP_NOACTIVATE,
// SWP_SHOWWINDOW, SWP_HIDEWINDOW, SWP_NOOWNERZORDER, SWP_NOSENDCHANGING,
// SWP_FRAMECHANGED (the frame is repainted); SWP_NOREDRAW and
// SWP_NOCOPYBITS are accepted and have nothing to do without drawing.
// The messages go to the window's own thread; the caller waits for them.
// Z-order: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or a sibling
// to go behind.
//
// Errors: ERROR_INVALID_WINDOW_HANDLE; a null pointer ERROR_INVALID_PARAMETER.
#pragma once

#include "platform/ui/window/window.h"

#define HWND_TOP (HWND(0))
#define HWND_BOTTOM (HWND(1))
#define HWND_TOPMOST (HWND(static_cast<std::uint32_t>(-1)))
#define HWND_NOTOPMOST (HWND(static_cast<std::uint32_t>(-2)))

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// To the top of its siblings' z-order (below topmost windows unless it is
// one), activating a top-level window of the calling thread.
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
// Maps `count` points from `from`'s client area to `to`'s (NULL: the
// screen). Returns the horizontal offset in its low word and the vertical
// one in its high word; 0 with the last error set on failure.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
