// Windows: creation and destruction, window procedures, window longs.
//
// A window belongs to the thread that created it; its procedure runs only on
// that thread (other threads reach it with SendMessage, which hands the call
// over). A handle is a 32-bit number unique within the system root and never
// reused while this process runs, so it can be written on a command line and
// used by another process (see find_window.h for what works across
// processes).
//
// CreateWindowEx sends, in order: the WH_CBT hook's HCBT_CREATEWND (hooks.h;
// the window exists, its procedure has not run yet), WM_NCCREATE (FALSE
// refuses the window), WM_NCCALCSIZE (wParam FALSE, lParam a RECT* with the
// window rectangle in the parent's client coordinates; what the procedure
// leaves there is the client area, see window_rect.h), WM_CREATE (-1
// refuses it and destroys it), WM_SIZE and WM_MOVE, then shows the window when WS_VISIBLE was asked. DefWindowProc's
// WM_NCCREATE takes the title from CREATESTRUCT::lpszName.
//
// DestroyWindow destroys the window's owned windows first, then sends
// WM_DESTROY to the window and then to its children (parent first), then
// WM_NCDESTROY to the children and last to the window (parent last). After
// its WM_NCDESTROY returns the handle is dead: IsWindow gives FALSE and every
// message to it fails. Its timers die with it; posted messages still queued
// for it are dropped. A window whose thread ends is removed without messages.
//
// A window procedure that throws is contained: the exception is reported on
// standard error and the message's result is 0.
//
// Errors (GetLastError): a dead or made-up handle gives FALSE / 0 / NULL with
// ERROR_INVALID_WINDOW_HANDLE; DestroyWindow from a thread that does not own
// the window ERROR_ACCESS_DENIED; WS_CHILD without a parent
// ERROR_TLW_WITH_WSCHILD.
#pragma once

#include "platform/ui/core/messages.h"
#include "platform/ui/core/ui_errors.h"

#define WS_OVERLAPPED 0x00000000u
#define WS_TABSTOP 0x00010000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_GROUP 0x00020000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_THICKFRAME 0x00040000u
#define WS_SIZEBOX WS_THICKFRAME
#define WS_SYSMENU 0x00080000u
#define WS_HSCROLL 0x00100000u
#define WS_VSCROLL 0x00200000u
#define WS_DLGFRAME 0x00400000u
#define WS_BORDER 0x00800000u
#define WS_CAPTION 0x00C00000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_DISABLED 0x08000000u
#define WS_VISIBLE 0x10000000u
#define WS_MINIMIZE 0x20000000u
#define WS_CHILD 0x40000000u
#define WS_CHILDWINDOW WS_CHILD
#define WS_POPUP 0x80000000u
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_DLGMODALFRAME 0x00000001u
#define WS_EX_NOPARENTNOTIFY 0x00000004u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_ACCEPTFILES 0x00000010u
#define WS_EX_TRANSPARENT 0x00000020u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_WINDOWEDGE 0x00000100u
#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_CONTROLPARENT 0x00010000u
#define WS_EX_STATICEDGE 0x00020000u
#define WS_EX_APPWINDOW 0x00040000u

// x, y, width or height left to the system: 0 for children; for top-level
// windows a position of 0 and a size of 640 x 480.
#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

// Parent of a message-only window: it has no place on the screen, is never
// shown, is not listed in FindWindow or EnumWindows, but takes messages and
// timers like any window.
#define HWND_MESSAGE (HWND(static_cast<std::uint32_t>(-3)))

#define GWL_WNDPROC (-4)
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_USERDATA (-21)

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
inline HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}
BOOL DestroyWindow(HWND hwnd);

// Default handling: WM_NCCREATE (takes the title, TRUE), WM_SETTEXT,
// WM_GETTEXT, WM_GETTEXTLENGTH, WM_CLOSE (DestroyWindow),
// WM_WINDOWPOSCHANGED (sends WM_MOVE and WM_SIZE), WM_NCCALCSIZE (the
// styles' client area, paint.h), WM_ACTIVATE (focus to the
// window when it becomes active), WM_QUERYENDSESSION (TRUE); 0 otherwise.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls `proc` (the procedure a subclass replaced) on the calling thread,
// with the same containment of exceptions as any window procedure.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// TRUE for a live window of this or another process of the system root.
BOOL IsWindow(HWND hwnd);
// The id of the thread that created the window, and its process id in
// *processId when not null; 0 for a handle that is not a window. Answers for
// windows of other processes too.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

// Window longs of windows of this process. GWLP_WNDPROC replaces the
// procedure (subclassing) and returns the previous one, which the new
// procedure hands unhandled messages to with CallWindowProc; the change
// takes effect at the next message. GWLP_HWNDPARENT sets a top-level
// window's owner. A non-negative index reaches the class's extra bytes
// (index + sizeof(LONG_PTR) must fit in cbWndExtra). Set returns the
// previous value; a bad index gives 0 with ERROR_INVALID_INDEX. Other
// threads may call these.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);

#ifndef ERROR_INVALID_INDEX
#define ERROR_INVALID_INDEX 1413L
#endif

#define CreateWindowExA CreateWindowEx
#define CreateWindowA CreateWindow
#define DefWindowProcA DefWindowProc
#define CallWindowProcA CallWindowProc
#define GetWindowLongPtrA GetWindowLongPtr
#define SetWindowLongPtrA SetWindowLongPtr
#define GetWindowLongA GetWindowLong
#define SetWindowLongA SetWindowLong
