// TEMPORARY: the window facilities the controls use that other branches
// are still bringing (the paint cycle, pointer and key state, the caret,
// the dialog codes, window scroll bars). Where their headers are present
// they are used; otherwise their Windows declarations stand here and
// awaiting_merge.cpp gives them do-nothing bodies, so the controls build
// and their logic can be tested by messages. This file goes once the
// branches are merged.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/base/rect_functions.h"
#include "platform/ui/ui.h"

#if __has_include("platform/ui/paint.h")
#include "platform/ui/paint.h"
#else
#define DVR_AWAIT_PAINT 1
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;
#define HTTRANSPARENT (-1)
#define HTCLIENT 1
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
#endif

#if __has_include("platform/display/input.h")
#include "platform/display/input.h"
#else
#define DVR_AWAIT_INPUT 1
#define MK_LBUTTON 0x0001
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define WHEEL_DELTA 120
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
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
#define VK_F4 0x73
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
SHORT GetKeyState(int vk);
BOOL GetCursorPos(LPPOINT point);
#endif
#ifndef VK_F4
#define VK_F4 0x73
#endif

#if __has_include("platform/ui/caret.h")
#include "platform/ui/caret.h"
#else
#define DVR_AWAIT_CARET 1
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
namespace dvr {
bool CaretToDraw(HWND hwnd, RECT* rect, bool* on);
}
#endif

#if __has_include("platform/ui/dialog_codes.h")
#include "platform/ui/dialog_codes.h"
#else
#define DVR_AWAIT_DIALOG 1
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000
#endif

#if __has_include("platform/ui/scroll_bar.h")
#include "platform/ui/scroll_bar.h"
#else
#define DVR_AWAIT_SCROLL 1
#define SB_HORZ 0
#define SB_VERT 1
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)
struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
#endif
