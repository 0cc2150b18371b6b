// The scroll bars of a window (WS_HSCROLL / WS_VSCROLL): range, page,
// position and tracking position, read and written by the owning code.
//
// The values are kept per window and bar; SetScrollInfo keeps the position
// inside min .. max - (page - 1) (max when the page is 0), as Windows does,
// and answers the position it kept. A window without a bar's style still
// keeps its values, so code may set them before showing the bar.
// ShowScrollBar switches the style bit and asks the window for its client
// area again (WM_NCCALCSIZE, whose default lets the bar take its room from
// the client area, SM_CXVSCROLL / SM_CYHSCROLL); the window gets WM_SIZE
// with its new client size. EnableScrollBar remembers which arrows
// are off. With `redraw` a shown bar is painted again with its new values.
//
// A shown bar is drawn in the non-client area (arrows, track and a thumb
// sized by the page) and answers WM_NCHITTEST with HTVSCROLL / HTHSCROLL.
// The left button on it (DefWindowProc's WM_NCLBUTTONDOWN) sends the
// window WM_VSCROLL / WM_HSCROLL (lParam NULL): SB_LINEUP / SB_LINEDOWN on
// the arrows and SB_PAGEUP / SB_PAGEDOWN on the track, repeated on the
// clock while the button is held; on the thumb SB_THUMBTRACK with the
// position in the high word as it is dragged (GetScrollInfo's nTrackPos
// follows, and the thumb is drawn there) and SB_THUMBPOSITION at the
// release; SB_ENDSCROLL at the end of every press. The window moves the
// position itself (SetScrollPos), as on Windows. SB_TOP and SB_BOTTOM come
// from the window's own code (keys), not from the bar.
//
// Any thread may call these. Errors: ERROR_INVALID_WINDOW_HANDLE; a bar
// other than SB_HORZ, SB_VERT (SB_BOTH where allowed) ERROR_INVALID_PARAMETER.
#pragma once

#include "platform/ui/window/window.h"

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

#define SIF_RANGE 0x0001u
#define SIF_PAGE 0x0002u
#define SIF_POS 0x0004u
#define SIF_DISABLENOSCROLL 0x0008u
#define SIF_TRACKPOS 0x0010u
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

#define ESB_ENABLE_BOTH 0x0000u
#define ESB_DISABLE_LTUP 0x0001u
#define ESB_DISABLE_RTDN 0x0002u
#define ESB_DISABLE_BOTH 0x0003u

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
using LPCSCROLLINFO = const SCROLLINFO*;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // the previous position
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

namespace dvr {
// The ESB_ flags EnableScrollBar left on the bar.
UINT ScrollBarDisabledArrows(HWND hwnd, int bar);

// What a bar shows: its range and page, the position the thumb stands at
// (the tracking position while dragged) and the arrows switched off.
struct ScrollBarState {
  int min = 0, max = 0;
  UINT page = 0;
  int pos = 0;
  UINT disabled = ESB_ENABLE_BOTH;
};
ScrollBarState ReadScrollBar(HWND hwnd, int bar);
// While the thumb is dragged it stands at `trackPos`; when the drag ends
// it goes back to the position.
void SetScrollTracking(HWND hwnd, int bar, bool tracking, int trackPos);
}  // namespace dvr
