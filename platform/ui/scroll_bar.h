// The scroll bars of a window (WS_HSCROLL / WS_VSCROLL): range, page,
// position and tracking position, read and written by the owning code.
//
// The values are kept per window and bar; SetScrollInfo keeps the position
// inside min .. max - (page - 1) (max when the page is 0), as Windows does,
// and answers the position it kept. A window without a bar's style still
// keeps its values, so code may set them before showing the bar.
// ShowScrollBar switches the style bit; EnableScrollBar remembers which
// arrows are off. The window receives WM_HSCROLL / WM_VSCROLL with the SB_
// codes below from whatever moves its bars (the owner code itself, or the
// display's frame); nothing here sends them.
//
// Any thread may call these. Errors: ERROR_INVALID_WINDOW_HANDLE; a bar
// other than SB_HORZ, SB_VERT (SB_BOTH where allowed) ERROR_INVALID_PARAMETER.
#pragma once

#include "platform/ui/window.h"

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
}  // namespace dvr
