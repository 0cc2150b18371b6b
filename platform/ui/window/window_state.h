// A window's text, visibility and enabled state.
//
// SetWindowText/GetWindowText/GetWindowTextLength go through WM_SETTEXT,
// WM_GETTEXT and WM_GETTEXTLENGTH, so a window procedure can answer them;
// for a window of another process GetWindowText reads the title the window
// published instead. Text is UTF-8.
//
// ShowWindow sends WM_SHOWWINDOW when the visibility changes and returns
// whether the window was visible before; showing a top-level window with a
// command that activates (SW_SHOW, SW_SHOWNORMAL, SW_RESTORE, ...) makes it
// the active window of its thread. IsWindowVisible is TRUE when the window
// and all its parents have WS_VISIBLE. Nothing is drawn here; the display
// layer reads this state.
//
// EnableWindow sends WM_ENABLE when the state changes and returns nonzero
// when the window was disabled before; a window losing its enabled state
// also loses the focus.
//
// Errors: ERROR_INVALID_WINDOW_HANDLE for a handle that is not a window.
#pragma once

#include "platform/base/show_window.h"
#include "platform/ui/window/window.h"


BOOL SetWindowText(HWND hwnd, LPCSTR text);
// Copies at most maxCount - 1 characters and a terminator; the count copied.
int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);

BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

#define SetWindowTextA SetWindowText
#define GetWindowTextA GetWindowText
#define GetWindowTextLengthA GetWindowTextLength
