// The input side as the window layer sees it: the Win32 pointer and
// keyboard codes and functions that windows, dialogs and controls call
// (capture, key state, the cursor, the window under a point, mouse
// tracking). The display library implements them (platform/display, whose
// input.h states how input enters and is routed), so the window layer asks
// for input without including the display: the display depends on the
// window layer, never the reverse. The twin of display_port.h, which
// carries output the other way.
#pragma once

#include "platform/ui/core/messages.h"
#include "platform/ui/paint/paint.h"


#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_NCMOUSELEAVE 0x02A2
#define WM_MOUSEHOVER 0x02A1

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(w) (static_cast<short>(HIWORD(w)))

#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

#define TME_HOVER 0x00000001u
#define TME_LEAVE 0x00000002u
#define TME_NONCLIENT 0x00000010u
#define TME_QUERY 0x40000000u
#define TME_CANCEL 0x80000000u
#define HOVER_DEFAULT 0xFFFFFFFFu

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

#define CWP_ALL 0x0000u
#define CWP_SKIPINVISIBLE 0x0001u
#define CWP_SKIPDISABLED 0x0002u
#define CWP_SKIPTRANSPARENT 0x0004u

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

// The cursor: handles of the standard shapes (LoadCursor(NULL, IDC_xxx));
// the shape is remembered and shown by the SDL display, nothing more.
// The same guard and definition as the module and class headers', so any
// of them may come first.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)

// NULL with ERROR_RESOURCE_NAME_NOT_FOUND for anything but a standard
// shape (there are no cursor resources).
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// Answers the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Screen coordinates of the pointer. SetCursorPos moves it as a real move
// would (WM_MOUSEMOVE to the window under it).
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);

// ClipCursor keeps the pointer inside `rect` (screen coordinates, right and
// bottom edges outside): every pointer event after it, and the pointer at
// once, are moved to the nearest point inside. NULL or an empty rectangle
// frees it. GetClipCursor answers the rectangle, the screen when free.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(LPRECT rect);

HWND SetCapture(HWND hwnd);  // answers the previous capture window
BOOL ReleaseCapture();
HWND GetCapture();
// TME_LEAVE: one WM_MOUSELEAVE when the pointer leaves the window (or at
// once when it is not over it); TME_CANCEL stops it; TME_QUERY fills the
// record. Hover is not tracked (FALSE with ERROR_NOT_SUPPORTED).
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);

// The deepest visible, enabled window of this process under the screen
// point (window regions and WM_NCHITTEST's HTTRANSPARENT respected), or NULL.
HWND WindowFromPoint(POINT point);
// The direct child of `parent` under `point` (client coordinates of the
// parent), the parent itself when none is, NULL outside the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);

// High bit: down; low bit: toggled (Caps Lock, Num Lock).
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
BOOL GetKeyboardState(PBYTE state);

#define KEYEVENTF_EXTENDEDKEY 0x0001u
#define KEYEVENTF_KEYUP 0x0002u

// A key pressed (or, with KEYEVENTF_KEYUP, released) by a program: it
// enters where the display's keys enter, so it changes the key state and
// goes to the keyboard's window as a real key does. KEYEVENTF_EXTENDEDKEY
// sets the extended-key bit (24) of the key message. The scan code and the
// extra information are not used: keys here carry neither.
void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR dwExtraInfo);

#define LoadCursorA LoadCursor

#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif
