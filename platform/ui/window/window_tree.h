// The tree of windows: parents and children (WS_CHILD), owners of top-level
// windows, sibling order and control ids.
//
// Children are kept in z-order, topmost first; a new child goes on top.
// Top-level windows (this process's) are kept in z-order too, WS_EX_TOPMOST
// ones above the others. The desktop window (GetDesktopWindow) is the parent
// of every top-level window: it is a window (IsWindow is TRUE) that takes no
// messages; passing it as a parent means "top-level".
//
// Errors: ERROR_INVALID_WINDOW_HANDLE for a handle that is not a window of
// this process.
#pragma once

#include "platform/ui/window/window.h"

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6

using WNDENUMPROC = BOOL (*)(HWND hwnd, LPARAM lParam);

HWND GetDesktopWindow();
// A child's parent; a WS_POPUP window's owner; NULL for other top-level windows.
HWND GetParent(HWND hwnd);
// Moves a window under a new parent (NULL or the desktop: top-level) on top
// of its new siblings; returns the previous parent, NULL on failure. A
// window cannot become its own descendant (ERROR_INVALID_PARAMETER).
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND hwnd, UINT command);
HWND GetTopWindow(HWND hwnd);
// The direct child whose id (GWLP_ID, the hMenu argument of CreateWindowEx)
// is `id`, NULL with ERROR_CONTROL_ID_NOT_FOUND when none is.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
// Calls `proc` for every descendant, depth first in z-order, until it
// returns FALSE. A NULL parent or the desktop lists the top-level windows
// of this process and their descendants. Windows created or destroyed by
// `proc` are not seen / are skipped.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
// Calls `proc` for every top-level window of this process (message-only
// windows left out) until it returns FALSE.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
// TRUE when `hwnd` descends from `parent` through WS_CHILD links.
BOOL IsChild(HWND parent, HWND hwnd);

#ifndef ERROR_CONTROL_ID_NOT_FOUND
#define ERROR_CONTROL_ID_NOT_FOUND 1421L
#endif
