// DefWindowProc's paint messages: frames, background, printing, hit tests.
#include <cstring>

#include "platform/gdi/objects.h"
#include "platform/base/rect_functions.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/regions.h"
#include "platform/gdi/system_metrics.h"
#include "platform/gdi/text.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/window/window_state.h"
#include "platform/ui/window/window_scroll_bars.h"

namespace dvr::ui {
namespace {

// Answers the paint messages a window procedure leaves to the default: DefPaintProc picks a
// handler by message and stores its result. Frame drawing, printing and erasing first copy what
// they need of the window into a FrameInfo under the UI lock, then draw after releasing it,
// because opening a DC takes that lock and sending a message runs window procedures. Hit testing,
// client-area calculation and redraw switching work on the window itself under the lock. Frames
// are drawn in window coordinates, and FrameInfo's client rectangle is given in the same system.
struct FrameInfo {
  HWND hwnd;
  DWORD style = 0, exStyle = 0;
  SIZE size{};
  RECT client{};  // window coordinates
  bool chosen = false;  // the window chose its client area itself
  std::string title;
  bool active = false;
  HBRUSH background = nullptr;
};

// Reads everything under one lock, so size, client rectangle and styles belong to the same moment.
// The brush is the class's handle, not a copy the caller may delete. False means the window is
// gone, with `info` left as it was.
bool ReadFrame(HWND hwnd, FrameInfo* info) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return false;
  info->hwnd = hwnd;
  info->style = FrameStyleLocked(*w);
  info->exStyle = w->exStyle;
  info->size = WindowSizeLocked(*w);
  info->client = ClientInWindowLocked(*w);
  info->chosen = w->chosenInsets.has_value();
  info->title = w->text;
  ThreadQueue* q = QueueOfLocked(w->threadId);
  // A child counts as active when its top-level window is the active one, so both draw their
  // captions alike.
  info->active = q && q->active == TopLevelOfLocked(w)->hwnd;
  info->background = w->cls ? w->cls->info.hbrBackground : nullptr;
  return true;
}

void Fill(HDC dc, RECT r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

// Simple flat frames, drawn in window coordinates.
void DrawStyleFrame(HDC dc, const FrameInfo& f) {
  RECT r{0, 0, f.size.cx, f.size.cy};
  int edge = 0;
  // The first matching style sets the width, in the order FrameInsets tests them. WS_CAPTION
  // contains the WS_DLGFRAME bit, so a captioned window gets the dialog edge unless it is sizable.
  if (f.style & WS_THICKFRAME) {
    edge = GetSystemMetrics(SM_CXFRAME);
  } else if ((f.style & WS_DLGFRAME) || (f.exStyle & WS_EX_DLGMODALFRAME)) {
    edge = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (f.style & WS_BORDER) {
    edge = 1;
  }
  if (edge > 0) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    // With an edge of 4, the dark line is ring 0, face colour fills rings 1 to 3, and `r` then
    // shrinks by 4 on each side.
    for (int i = 1; i < edge; ++i) {
      RECT ring{i, i, f.size.cx - i, f.size.cy - i};
      FrameRect(dc, &ring, GetSysColorBrush(COLOR_BTNFACE));
    }
    InflateRect(&r, -edge, -edge);
  }
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; comparing with the whole mask keeps a plain
  // border from getting a title bar.
  if ((f.style & WS_CAPTION) == WS_CAPTION) {
    const int height = GetSystemMetrics((f.exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    RECT bar{r.left, r.top, r.right, r.top + height};
    Fill(dc, bar, f.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(f.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    bar.left += 4;
    DrawText(dc, f.title.c_str(), -1, &bar, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    r.top += height;
  }
  if (f.exStyle & WS_EX_CLIENTEDGE) {
    // BF_ADJUST shrinks `r` past the drawn edge, so a static edge nests inside it instead of
    // drawing over it.
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  }
  if (f.exStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  // Room a window took beyond its styles' frame is plain face colour.
  if (f.chosen && !IsRectEmpty(&r)) Fill(dc, r, COLOR_BTNFACE);
  // Comes last because the fill above also covers the strips beside the client area where the bars
  // stand.
  DrawScrollBars(dc, f.hwnd, f.client);
}

// The frame stays outside the client area, wherever the window put it.
void DrawFrame(HDC dc, const FrameInfo& f) {
  // Only insets the window chose can differ from the styles' frame. For those the client rectangle
  // is cut out of the clip, and the saved state gives the caller its own clip back.
  if (!f.chosen) return DrawStyleFrame(dc, f);
  const int saved = SaveDC(dc);
  ExcludeClipRect(dc, f.client.left, f.client.top, f.client.right, f.client.bottom);
  DrawStyleFrame(dc, f);
  RestoreDC(dc, saved);
}

LRESULT NcPaint(HWND hwnd) {
  FrameInfo f;
  if (!ReadFrame(hwnd, &f)) return 0;
  // A client area as large as the window leaves no frame to draw; returning here also keeps
  // ReleaseDC from reporting a painted area to the display.
  if (f.client.left == 0 && f.client.top == 0 && f.client.right == f.size.cx && f.client.bottom == f.size.cy) return 0;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return 0;
  DrawFrame(dc, f);
  ReleaseDC(hwnd, dc);
  return 0;
}

// Expects a DC whose origin is the client area's corner. Without a class brush the result is 0,
// which BeginPaint turns into fErase = TRUE, leaving the erasing to whoever paints.
LRESULT EraseBackground(HWND hwnd, HDC dc) {
  FrameInfo f;
  if (!ReadFrame(hwnd, &f) || !f.background) return 0;
  RECT r{0, 0, f.client.right - f.client.left, f.client.bottom - f.client.top};
  FillRect(dc, &r, f.background);
  return 1;
}

LRESULT HitTest(HWND hwnd, POINT screen) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return HTNOWHERE;
  const POINT client = ClientOriginLocked(w);
  const RECT c = ClientInWindowLocked(*w);
  // With the client origin at (108, 131) on screen and at (8, 31) in the window, the screen point
  // (110, 120) becomes (10, 20).
  const POINT p{screen.x - client.x + c.left, screen.y - client.y + c.top};  // window coordinates
  const SIZE size = WindowSizeLocked(*w);
  if (p.x < 0 || p.y < 0 || p.x >= size.cx || p.y >= size.cy) return HTNOWHERE;
  // Tested before the client area, so that a part cut away by the shape is not taken for client.
  if (w->paint && w->paint->shape && !w->paint->shape->Contains(p.x, p.y)) return HTNOWHERE;
  if (PtInRect(&c, p)) return HTCLIENT;
  // The bars lie directly outside the client edges. The corner between them is in neither
  // rectangle and falls through to the tests below.
  const RECT vertical{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
  const RECT horizontal{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  const DWORD frame = FrameStyleLocked(*w);
  if ((frame & WS_VSCROLL) && PtInRect(&vertical, p)) return HTVSCROLL;
  if ((frame & WS_HSCROLL) && PtInRect(&horizontal, p)) return HTHSCROLL;
  const RECT in = FrameInsetsLocked(*w);
  // The left inset is the edge width without a caption, so it marks where the top edge ends: with
  // insets left 8 and top 31, rows 8 to 30 are caption and rows 0 to 7 are border.
  if ((w->style & WS_CAPTION) == WS_CAPTION && p.y < in.top && p.y >= in.left) return HTCAPTION;
  return HTBORDER;
}

// The styles' client area in place of the window rectangle given.
LRESULT CalcClientArea(HWND hwnd, BOOL params, LPARAM lParam) {
  if (!lParam) return 0;
  // A nonzero `params` means lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the one
  // to change; otherwise it points to a plain RECT. If the window is gone the rectangle stays
  // unchanged.
  RECT* r = params ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  std::lock_guard lock(UiLock());
  if (Window* w = FindLocked(hwnd)) *r = StyleClientArea(FrameStyleLocked(*w), w->exStyle, *r);
  return 0;
}

void Print(HWND hwnd, HDC dc, LPARAM flags) {
  if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)) return;
  FrameInfo f;
  if (!ReadFrame(hwnd, &f)) return;
  if (flags & PRF_NONCLIENT) DrawFrame(dc, f);
  const int saved = SaveDC(dc);
  // With a frame the DC's origin is the window's corner and must move to the client corner;
  // without one the client area is drawn at the origin itself.
  if (flags & PRF_NONCLIENT) OffsetViewportOrgEx(dc, f.client.left, f.client.top, nullptr);
  IntersectClipRect(dc, 0, 0, f.client.right - f.client.left, f.client.bottom - f.client.top);
  if (flags & PRF_ERASEBKGND) SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if (flags & PRF_CLIENT) SendMessage(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
  if (flags & PRF_CHILDREN) {
    // Handles and rectangles are copied so the lock is free while the children's procedures run.
    // The list holds the topmost child first, so it is read backwards and upper children draw over
    // lower ones.
    std::vector<std::pair<HWND, RECT>> children;
    {
      std::lock_guard lock(UiLock());
      if (Window* w = FindLocked(hwnd)) {
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
          if (Window* c = FindLocked(*it); c && (c->style & WS_VISIBLE)) children.emplace_back(c->hwnd, c->rect);
        }
      }
    }
    for (const auto& [child, rect] : children) {
      const int inner = SaveDC(dc);
      OffsetViewportOrgEx(dc, rect.left, rect.top, nullptr);
      // The origin now stands at the child's window corner, so its frame is always requested;
      // without PRF_NONCLIENT its client area would land on that corner.
      SendMessage(child, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags | PRF_NONCLIENT);
      RestoreDC(dc, inner);
    }
  }
  RestoreDC(dc, saved);
}

// While redrawOff is set, ShownLocked fails for the window and its descendants: their visible
// regions are empty and new invalidations are dropped. Switching off also discards what was
// pending in the tree, and switching on again invalidates nothing by itself.
LRESULT SetRedraw(HWND hwnd, bool on) {
  std::lock_guard lock(UiLock());
  if (Window* w = FindLocked(hwnd)) {
    PaintOfLocked(*w).redrawOff = !on;
    NotePaintChangeLocked();
    if (!on) ValidateLocked(w, nullptr, RDW_ALLCHILDREN | RDW_NOERASE | RDW_NOFRAME | RDW_NOINTERNALPAINT);
  }
  return 0;
}

}  // namespace
}  // namespace dvr::ui

using namespace dvr::ui;

// True means the message was handled and `result` holds the answer; false leaves `result` at 0 for
// the caller to go on.
bool dvr::DefPaintProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_PAINT:
      // BeginPaint must run even though nothing is drawn, since it clears the update; otherwise
      // the window would stay due and WM_PAINT would keep coming. A DC in wParam marks a print
      // request, which must leave the pending update alone.
      if (!wParam) {
        PAINTSTRUCT ps;
        if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
      }
      return true;
    case WM_ERASEBKGND:
      *result = EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
      return true;
    case WM_NCPAINT:
      *result = NcPaint(hwnd);
      return true;
    case WM_SETREDRAW:
      *result = SetRedraw(hwnd, wParam != 0);
      return true;
    case WM_PRINT:
      Print(hwnd, reinterpret_cast<HDC>(wParam), lParam);
      return true;
    // Passes the DC on in wParam, so a procedure that honours it draws there instead of in the
    // window.
    case WM_PRINTCLIENT:
      *result = SendMessage(hwnd, WM_PAINT, wParam, 0);
      return true;
    case WM_NCCALCSIZE:
      *result = CalcClientArea(hwnd, static_cast<BOOL>(wParam), lParam);
      return true;
    // The position arrives as two 16-bit halves; the cast to short keeps coordinates left of or
    // above the origin negative, 0xFFF6 becoming -10.
    case WM_NCHITTEST:
      *result = HitTest(hwnd, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return true;
    default:
      return false;
  }
}

BOOL PrintWindow(HWND hwnd, HDC dc, UINT flags) {
  if (!IsWindow(hwnd)) return InvalidWindow(FALSE);
  // The lowest flag bit leaves out the frame, and Print then puts the client area at the DC's
  // origin.
  const LPARAM what = PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | ((flags & 1u) ? 0 : PRF_NONCLIENT);
  SendMessage(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), what);
  return TRUE;
}
