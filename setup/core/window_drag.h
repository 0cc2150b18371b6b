// Moving a borderless window with the mouse: what a press on a caption
// does. The platform's default window handling has no move loop of its
// own, so the dialogs that drag by their body run this one when they are
// asked to move (WM_SYSCOMMAND SC_MOVE, WM_NCLBUTTONDOWN on HTCAPTION).
//
// The window follows the cursor, keeping the grabbed point under it, until
// the left button is released (Escape puts it back). Other messages are
// handled meanwhile. Runs on the window's thread.
#pragma once

#include "platform/mfc.h"

namespace corvane {

// `grabScreen`: the screen point pressed.
void DragWindowWithCursor(HWND hwnd, POINT grabScreen);

// The SC_MOVE system command (any low bits, so 0xF012 too).
inline bool IsMoveCommand(WPARAM command) { return (command & 0xFFF0) == SC_MOVE; }

}  // namespace corvane
