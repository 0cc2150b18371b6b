// The caret: the text cursor a window with the keyboard focus shows.
//
// One caret per thread, as on Windows: CreateCaret gives it to a window of
// the calling thread (replacing any caret the thread had), hidden; each
// ShowCaret undoes one HideCaret and the caret shows when the count comes
// back to zero. DestroyCaret removes it (so does the end of its window).
// The window that owns the caret draws it in its own painting
// (dvr::CaretToDraw tells where), so nothing draws behind the window's back;
// it is shown steadily, without blinking, which keeps pictures of windows
// the same from run to run. GetCaretBlinkTime answers the setting for
// callers that time their own effects by it.
//
// Errors: a window of another thread or a thread without a caret gives
// FALSE with ERROR_ACCESS_DENIED.
#pragma once

#include "platform/ui/window/window.h"

using HBITMAP = struct HBITMAP__*;

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);  // NULL: the caret's own window
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);

namespace dvr {
// Where the calling thread's caret is when `hwnd` owns it and it is shown
// (client coordinates); false when `hwnd` has no shown caret. `on` (may be
// null) is the blink phase to draw: always true, the caret being steady.
bool CaretToDraw(HWND hwnd, RECT* rect, bool* on = nullptr);
}  // namespace dvr
