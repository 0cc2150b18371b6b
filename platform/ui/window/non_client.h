// Internal: the client area a window chooses by answering WM_NCCALCSIZE.
//
// The window layer asks when a window is created (wParam FALSE, lParam a
// RECT* holding the window rectangle), when SetWindowPos moves or sizes it
// or is told SWP_FRAMECHANGED, and when ShowScrollBar changes its frame
// (wParam TRUE, lParam NCCALCSIZE_PARAMS); rectangles are in the parent's
// client coordinates (the screen's for a top-level window). What the
// procedure leaves in the first rectangle is the client area; a procedure
// that leaves it as it is makes the whole window its client area.
// DefWindowProc answers with the styles' rule (StyleClientArea).
//
// A window that answers with the styles' rule follows its styles: a style
// changed with SetWindowLong moves its client edges at once, as it always
// did here. A window that answers something else keeps its own edges,
// measured from the window's sides, until it is asked again.
//
// No UiLock is held while the message runs: the procedure may call back
// into the window layer. The message goes to the window's own thread
// (SendMessage from another thread waits for it, as for the other size
// messages).
#pragma once

#include "platform/ui/core/ui_state.h"

namespace dvr::ui {

// The creation's question, on the creating thread, after WM_NCCREATE.
void AskClientAreaAtCreation(HWND hwnd);

// Asks the window placed at `window` (as `pos` describes) for its client
// area; false when the window is gone.
bool AskClientArea(HWND hwnd, const RECT& window, WINDOWPOS* pos, RECT* client);

// Under UiLock: keeps `client`, the answer for the window at `window`.
void KeepClientAreaLocked(Window& w, const RECT& window, const RECT& client);

// Asks again for the window where it stands, after the layer changed its
// frame itself.
void RecalcClientArea(HWND hwnd);

}  // namespace dvr::ui
