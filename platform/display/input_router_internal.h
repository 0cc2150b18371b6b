// Internal: what the input files share.
#pragma once

#include <mutex>

#include "platform/display/input.h"
#include "platform/ui/core/ui_state.h"

namespace dvr::display {

// A window that does not answer WM_NCHITTEST or WM_SETCURSOR in this time
// is taken as hit in its client area; the display never hangs on it.
inline constexpr UINT kHitTestTimeoutMs = 2000;

struct HitResult {
  HWND hwnd;
  LRESULT hit = HTNOWHERE;
};
// The window under the screen point and its WM_NCHITTEST answer.
HitResult HitTestPoint(POINT screen);
// Under UiLock: whether the screen point lies on the window (its shape
// included).
bool OnWindowLocked(const ui::Window* w, POINT screen);

// The top-level window of a window, or NULL.
HWND GetAncestorTop(HWND hwnd);

// Guards the input state below. Never held while a message is sent.
std::mutex& InputLock();
// Under InputLock: 0x80 down, 0x01 toggled, per virtual key.
BYTE* KeyStateLocked();

}  // namespace dvr::display
