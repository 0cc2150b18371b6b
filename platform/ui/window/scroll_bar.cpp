/*
 * Keeps the values of each window's two bars in one table keyed by handle and guarded by g_lock.
 * The setters change an entry under the lock, release it, and only then have a shown bar repainted
 * with the frame. ShowScrollBar touches no entry: it changes the window's style, has the client
 * area worked out again and reports the new size. While a bar is tracking, readers that ask what
 * it shows get trackPos instead of pos.
 */
#include "platform/ui/window/scroll_bar.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/non_client.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/window/window_rect.h"

namespace {

struct Bar {
  int min = 0;
  int max = 100;  // Windows' default range for a window's bar
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  UINT disabled = ESB_ENABLE_BOTH;
  bool tracking = false;  // the thumb is being dragged: it shows trackPos
};

// Indexed by SB_HORZ (0) and SB_VERT (1); callers rule out other values before they reach
// BarLocked.
struct Bars {
  Bar bar[2];
};

std::mutex g_lock;
std::map<HWND, Bars>& Table() {
  // Never deleted, so calls made during static destruction at exit still find the map.
  static auto* table = new std::map<HWND, Bars>;
  return *table;
}

// Handles are never reused, so entries of dead windows are only memory;
// they are dropped whenever a new window's entry is made.
Bar* BarLocked(HWND hwnd, int bar) {
  // The caller holds g_lock and must not keep the returned pointer beyond it: a later call for a
  // new window may erase entries.
  auto& t = Table();
  auto it = t.find(hwnd);
  if (it == t.end()) {
    std::erase_if(t, [](const auto& entry) { return !IsWindow(entry.first); });
    it = t.emplace(hwnd, Bars{}).first;
  }
  return &it->second.bar[bar];
}

bool Check(HWND hwnd, int bar) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (bar != SB_HORZ && bar != SB_VERT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// The last position is the one where the page ends at max: for 0..100 and a page of 10 it is 91,
// so 95 becomes 91. The inner max keeps the upper bound from falling below min, which std::clamp
// does not allow.
int ClampPos(const Bar& b, int pos) {
  const int top = b.page ? b.max - static_cast<int>(b.page) + 1 : b.max;
  return std::clamp(pos, b.min, std::max(b.min, top));
}

DWORD StyleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// A shown bar's new look is painted with the frame.
void RedrawBar(HWND hwnd, int bar, BOOL redraw) {
  if (!redraw || !(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & StyleBit(bar))) return;
  const RECT none{0, 0, 0, 0};
  RedrawWindow(hwnd, &none, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

int SetInfo(HWND hwnd, int bar, const SCROLLINFO* info) {
  std::lock_guard guard(g_lock);
  Bar& b = *BarLocked(hwnd, bar);
  // Range, page and position are taken in this order because each is limited by those before it.
  // With 0..100 a page of 200 is cut to 101, which leaves 0 as the only position.
  if (info->fMask & SIF_RANGE) {
    b.min = info->nMin;
    b.max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) b.page = std::min<UINT>(info->nPage, static_cast<UINT>(b.max - b.min + 1));
  if (info->fMask & SIF_POS) b.pos = info->nPos;
  // Done even without SIF_POS, since a new range or page may have left the old position outside.
  b.pos = ClampPos(b, b.pos);
  // During a drag the thumb stays with the pointer, even when the window sets its position in
  // answer to SB_THUMBTRACK.
  if (!b.tracking) b.trackPos = b.pos;
  return b.pos;
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!Check(hwnd, bar)) return 0;
  const int pos = SetInfo(hwnd, bar, info);
  // SetInfo has released g_lock by now. The mutex is not recursive, so anything the redraw reaches
  // on this thread could not read a bar while it was held.
  RedrawBar(hwnd, bar, redraw);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Check(hwnd, bar)) return FALSE;
  std::lock_guard guard(g_lock);
  // A window whose bar was never set gets an entry here and answers the defaults, 0..100 at
  // position 0. Fields the mask does not name are left as the caller had them.
  const Bar& b = *BarLocked(hwnd, bar);
  if (info->fMask & SIF_RANGE) {
    info->nMin = b.min;
    info->nMax = b.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = b.page;
  if (info->fMask & SIF_POS) info->nPos = b.pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = b.trackPos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (!Check(hwnd, bar)) return 0;
  int old = 0;
  {
    std::lock_guard guard(g_lock);
    Bar& b = *BarLocked(hwnd, bar);
    old = b.pos;
    b.pos = ClampPos(b, pos);
    if (!b.tracking) b.trackPos = b.pos;
  }
  RedrawBar(hwnd, bar, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  if (!Check(hwnd, bar)) return 0;
  std::lock_guard guard(g_lock);
  return BarLocked(hwnd, bar)->pos;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
  // Checked here as well because SetScrollInfo answers a position, and its 0 may be either a
  // failure or a valid result.
  if (!Check(hwnd, bar)) return FALSE;
  SetScrollInfo(hwnd, bar, &info, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, bar, &info)) return FALSE;
  if (minPos) *minPos = info.nMin;
  if (maxPos) *maxPos = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DWORD bits;
  if (bar == SB_BOTH) {
    bits = WS_HSCROLL | WS_VSCROLL;
  } else if (bar == SB_HORZ || bar == SB_VERT) {
    bits = StyleBit(bar);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  const DWORD wanted = show ? (style | bits) : (style & ~bits);
  // Without a change there is no WM_SIZE, so a window that calls this from its own WM_SIZE handler
  // does not recurse once the bar is as wanted.
  if (wanted == style) return TRUE;
  // The bars stand beside the client area, which grows or shrinks.
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
  // The style has to be set first, because the default answer takes the bars' room from it;
  // GetClientRect then reads the new size for WM_SIZE.
  dvr::ui::RecalcClientArea(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<unsigned>(client.right), static_cast<unsigned>(client.bottom)));
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  const int b = static_cast<int>(bar);
  if (b == SB_BOTH) return EnableScrollBar(hwnd, SB_HORZ, arrows) && EnableScrollBar(hwnd, SB_VERT, arrows);
  if (!Check(hwnd, b)) return FALSE;
  {
    std::lock_guard guard(g_lock);
    BarLocked(hwnd, b)->disabled = arrows & ESB_DISABLE_BOTH;
  }
  RedrawBar(hwnd, b, TRUE);
  return TRUE;
}

namespace dvr {

UINT ScrollBarDisabledArrows(HWND hwnd, int bar) {
  if (bar != SB_HORZ && bar != SB_VERT) return ESB_ENABLE_BOTH;
  std::lock_guard guard(g_lock);
  return BarLocked(hwnd, bar)->disabled;
}

ScrollBarState ReadScrollBar(HWND hwnd, int bar) {
  ScrollBarState out;
  if (bar != SB_HORZ && bar != SB_VERT) return out;
  std::lock_guard guard(g_lock);
  const Bar& b = *BarLocked(hwnd, bar);
  out.min = b.min;
  out.max = b.max;
  out.page = b.page;
  out.pos = b.tracking ? b.trackPos : b.pos;
  out.disabled = b.disabled;
  return out;
}

void SetScrollTracking(HWND hwnd, int bar, bool tracking, int trackPos) {
  if (bar != SB_HORZ && bar != SB_VERT) return;
  {
    std::lock_guard guard(g_lock);
    Bar& b = *BarLocked(hwnd, bar);
    b.tracking = tracking;
    // A drag past either end of the range holds the thumb at that end.
    b.trackPos = tracking ? ClampPos(b, trackPos) : b.pos;
  }
  RedrawBar(hwnd, bar, TRUE);
}

}  // namespace dvr
