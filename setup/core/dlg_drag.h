// What the page and popup bases share: a press on the body of a borderless
// dialog asks it to move (SC_MOVE with HTCAPTION, 0xF012), and the move is
// then run by the window's own move loop.
#pragma once

#include "platform/mfc.h"

namespace corvane {

inline constexpr WPARAM kMoveByCaption = 0xF012;

// Sends the move request for a press at `point` (client coordinates).
void RequestBodyDrag(CWnd& dialog, CPoint point);
// Runs the move when `message` is the move request; TRUE when it was.
BOOL RunMoveRequest(CWnd& dialog, UINT message, WPARAM wParam);

}  // namespace corvane
