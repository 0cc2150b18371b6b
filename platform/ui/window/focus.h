// Keyboard focus and activation.
//
// Each thread has its own focus and active window, as on Windows.
// SetFocus(hwnd) sends WM_KILLFOCUS (wParam: the new focus) to the window
// losing the focus and WM_SETFOCUS (wParam: the old focus) to the one
// gaining it, and activates the top-level window that holds it; it returns
// the previous focus. A window of another thread or a disabled window is
// refused (NULL); SetFocus(NULL) removes the focus.
//
// SetActiveWindow sends WM_ACTIVATE (WA_INACTIVE, lParam: the new one) to
// the window losing activation and WM_ACTIVATE (WA_ACTIVE, lParam: the old
// one) to the new one, whose default handling gives it the focus.
// SetForegroundWindow records the window as this process's foreground window
// and activates it when it belongs to the calling thread; a window of
// another process is handed to that process, which does the same there.
// Without a display there is no system-wide foreground: GetForegroundWindow
// answers for this process.
#pragma once

#include "platform/ui/window/window.h"

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
