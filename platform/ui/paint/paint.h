// The paint cycle: update regions, WM_PAINT, device contexts on windows,
// frames and shaped windows.
//
// Every top-level window paints into its own backing surface (the display
// layer shows or keeps it); a child paints into its top-level window's
// surface, clipped to where it can be seen: inside its ancestors' client
// areas and window regions, less siblings above it where it has
// WS_CLIPSIBLINGS and, for its client area, less its children where it has
// WS_CLIPCHILDREN.
//
// Invalidation adds to a window's update region (client coordinates).
// Without RDW_NOCHILDREN the children under the area are invalidated too,
// unless the window has WS_CLIPCHILDREN (RDW_ALLCHILDREN forces them).
// Hidden windows and windows whose drawing is off (WM_SETREDRAW FALSE, for
// them or an ancestor) collect nothing. A window that gains an update
// region wakes its thread: retrieval hands out one WM_PAINT for it, however
// many invalidations came, once no posted message and no WM_QUIT is waiting
// and before any WM_TIMER. WM_PAINT goes to parents before their children
// and to lower siblings before higher ones, so the topmost paints last.
// It stays in the queue until the window is validated (BeginPaint does it);
// a handler that returns without calling BeginPaint has its window
// validated after it returns, so a forgotten validation never starves the
// timers.
//
// BeginPaint validates the window, sends WM_NCPAINT when the frame was
// invalidated, gives a DC clipped to the update region's visible part and,
// when the invalidation asked to erase, sends WM_ERASEBKGND (wParam: that
// DC); PAINTSTRUCT::fErase is TRUE when the background is still to be
// erased (the handler returned 0). EndPaint hands the painted area to the
// display. GetDC gives a DC on the client area's visible part,
// GetWindowDC one on the whole window's (origin at the window's corner);
// give them back with ReleaseDC, which shows what was drawn. GetDC(NULL)
// is a screen DC.
//
// DefWindowProc: WM_PAINT validates (BeginPaint/EndPaint), or does nothing
// when wParam carries a DC; WM_ERASEBKGND fills with the class brush
// (COLOR_xxx + 1 allowed) and answers 1, 0 without a brush; WM_NCPAINT
// draws the frame; WM_SETREDRAW switches drawing on or off (switching it on
// does not repaint: call InvalidateRect, as on Windows); WM_PRINT draws into
// the DC in wParam what PRF_ flags ask, children included with
// PRF_CHILDREN; WM_PRINTCLIENT sends WM_PAINT with the DC in wParam;
// WM_NCHITTEST answers HTNOWHERE outside the window or its window region,
// HTCLIENT, HTCAPTION, HTVSCROLL / HTHSCROLL on a shown scroll bar, or
// HTBORDER; WM_NCCALCSIZE puts the client area the styles leave (the frames
// below) in place of the window rectangle it was given. WM_CTLCOLOR* sets the DC's colours for that kind
// of control (window colours for edits and list boxes, the button face for
// the rest) and answers the matching system colour brush. A left press on
// the caption (WM_NCLBUTTONDOWN, HTCAPTION) and WM_SYSCOMMAND SC_MOVE drag
// the window with the mouse (window_move.h); SC_CLOSE sends WM_CLOSE.
//
// Frames (simple flat ones): WS_BORDER 1 pixel; WS_DLGFRAME,
// WS_EX_DLGMODALFRAME 3; WS_THICKFRAME 4; WS_EX_CLIENTEDGE adds 2,
// WS_EX_STATICEDGE 1; WS_CAPTION adds a caption bar (SM_CYCAPTION, or
// SM_CYSMCAPTION with WS_EX_TOOLWINDOW) with the title; shown window scroll
// bars stand beside the client area, inside the edges. The client area is
// what the window answers to WM_NCCALCSIZE (asked at creation, on moves,
// sizes and SWP_FRAMECHANGED, see window_rect.h), so the default answer gives
// exactly these frames. A window that answers otherwise keeps its own edges:
// what lies between them and its frame is non-client area, painted in the
// button face by WM_NCPAINT's default and HTBORDER to hit tests, and the
// frame is never drawn over its client area. GetClientRect excludes the
// frame; WM_SIZE reports the client size.
//
// Threads: the calls may come from any thread; WM_PAINT and DCs belong to
// the window's thread. Errors: ERROR_INVALID_WINDOW_HANDLE for a handle
// that is not a window of this process.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/ui/window/window.h"

#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318

#define PRF_CHECKVISIBLE 0x00000001L
#define PRF_NONCLIENT 0x00000002L
#define PRF_CLIENT 0x00000004L
#define PRF_ERASEBKGND 0x00000008L
#define PRF_CHILDREN 0x00000010L
#define PRF_OWNED 0x00000020L

#define RDW_INVALIDATE 0x0001u
#define RDW_INTERNALPAINT 0x0002u
#define RDW_ERASE 0x0004u
#define RDW_VALIDATE 0x0008u
#define RDW_NOINTERNALPAINT 0x0010u
#define RDW_NOERASE 0x0020u
#define RDW_NOCHILDREN 0x0040u
#define RDW_ALLCHILDREN 0x0080u
#define RDW_UPDATENOW 0x0100u
#define RDW_ERASENOW 0x0200u
#define RDW_FRAME 0x0400u
#define RDW_NOFRAME 0x0800u

#define SW_SCROLLCHILDREN 0x0001u
#define SW_INVALIDATE 0x0002u
#define SW_ERASE 0x0004u

#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTVSCROLL 7
#define HTHSCROLL 6
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// `rect` in client coordinates; NULL: the whole client area.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN region);
// Paints the window and then its descendants now (WM_PAINT sent, not
// queued) where they have something to paint. From another thread the
// WM_PAINT messages are sent to the window's thread.
BOOL UpdateWindow(HWND hwnd);
// rect or region (client coordinates; both NULL: all of it) with the RDW_
// flags above. RDW_UPDATENOW paints at once as UpdateWindow does (children
// only with RDW_ALLCHILDREN); RDW_ERASENOW sends the pending WM_NCPAINT and
// WM_ERASEBKGND at once.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
// The update region's bounding box (client coordinates); FALSE when empty.
// With `erase`, a pending background erase happens now.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Copies the update region into `region`; answers its kind, ERROR (0) on
// failure.
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
// 1 when the DC was a window DC and is now released, 0 otherwise.
int ReleaseDC(HWND hwnd, HDC dc);
// The window a DC from GetDC/GetWindowDC/BeginPaint draws on, or NULL.
HWND WindowFromDC(HDC dc);

// Moves the pixels of the client area (or of `scroll`, clipped to `clip`)
// by dx, dy and invalidates what was uncovered (the area is returned in
// `updateRegion` / `update` when given). SW_SCROLLCHILDREN moves the
// children along; SW_INVALIDATE / SW_ERASE invalidate the uncovered area.
// ScrollWindow always scrolls the children and invalidates.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
                   LPRECT update, UINT flags);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

// Shapes the window (region in window coordinates; the system owns it
// afterwards and deletes it, as on Windows); NULL removes the shape. Hit
// testing and painting follow the shape.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);
// Copies the shape into `region`: its kind, or ERROR (0) when there is none.
int GetWindowRgn(HWND hwnd, HRGN region);

// Draws the window (frame, background, client, children) into `dc` through
// WM_PRINT. flags: 0 for all of it.
BOOL PrintWindow(HWND hwnd, HDC dc, UINT flags);

namespace dvr {
// DefWindowProc's share of the paint cycle: true when `message` belongs to
// it (the result is in *result).
bool DefPaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
}  // namespace dvr
