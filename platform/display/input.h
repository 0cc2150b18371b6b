// Pointer and keyboard: capture, hover tracking, key state, the cursor and
// finding windows under a point.
//
// Input enters at one place (input_router.h) whether it comes from the
// SDL display or from a test (input_injection.h): the mouse goes to the
// capture window when there is one, else to the window under the pointer
// (WindowFromPoint, then WM_NCHITTEST: HTCLIENT gives client messages in
// client coordinates, other hits WM_NCxxx messages with the hit code and
// screen coordinates; HTTRANSPARENT passes the point to the parent).
// Moves and presses send WM_SETCURSOR first (not while captured), a press
// on a window sends WM_MOUSEACTIVATE, whose default activates its
// top-level window. A second press of the same button on the same window
// of a CS_DBLCLKS class within GetDoubleClickTime and SM_CXDOUBLECLK /
// SM_CYDOUBLECLK becomes WM_xBUTTONDBLCLK. Windows of a disabled top-level
// window (a modal dialog's owner) get no mouse input. Keys are queued, in
// the order they were typed, to the foreground window's thread, and go to
// the window that has that thread's focus when the thread takes them
// (else its active window, else the foreground window), so keys typed
// right after a click follow the focus the click gives however late the
// thread handles it; with Alt down as WM_SYSKEYDOWN/UP. The wheel goes as a
// key does (with no foreground window, to the window under the pointer).
// Mouse messages are posted to the window's thread.
//
// GetAsyncKeyState answers the state after the last event that entered;
// GetKeyState the state as the calling thread's key messages have told it
// so far (they pass TranslateMessage, which follows them), so a message
// loop sees Shift down for a key typed with Shift however late it runs.
// Mouse buttons and the sided modifiers (VK_LSHIFT …) are answered from
// the input side in both. Key messages carry the plain modifier codes
// (VK_SHIFT, VK_CONTROL, VK_MENU). Capture is one for the process;
// GetCapture answers only the thread that owns it.
#pragma once

// The declarations live with the window layer, which calls them.
#include "platform/ui/window/input_port.h"
