/*
 * Works out where a window's own scroll bars and their parts lie, paints them, and turns a mouse
 * press on one into WM_HSCROLL or WM_VSCROLL messages. LayoutBar derives the geometry from the
 * client rectangle and the bar's range, page and position; hit testing, thumb dragging and drawing
 * all work from its result. A press runs a pointer loop, with one handler for arrows and track and
 * another for the thumb, and closes with SB_ENDSCROLL. Window state is read under UiLock, which is
 * released before a message goes out, because the receiver may scroll, change or destroy the
 * window.
 */
#include "platform/ui/window/window_scroll_bars.h"

#include <algorithm>

#include "platform/base/rect_functions.h"
#include "platform/ui/window/input_port.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_metrics.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/window/pointer_loop.h"
#include "platform/ui/window/scroll_bar.h"
#include "platform/ui/window/window_rect.h"

namespace dvr::ui {
namespace {

// This and the next helpers reduce both bars to one dimension, so the arithmetic below is written
// once for either direction.
bool Vertical(const BarLayout& l) { return l.bar == SB_VERT; }
int Along(const BarLayout& l, POINT p) { return Vertical(l) ? p.y : p.x; }
int Start(const BarLayout& l) { return Vertical(l) ? l.rect.top : l.rect.left; }
int End(const BarLayout& l) { return Vertical(l) ? l.rect.bottom : l.rect.right; }

// A piece of the bar between two points along it.
RECT Piece(const BarLayout& l, int from, int to) {
  return Vertical(l) ? RECT{l.rect.left, from, l.rect.right, to} : RECT{from, l.rect.top, to, l.rect.bottom};
}

// Positions the thumb can take beyond the first.
int Span(const ScrollBarState& s) { return s.max - s.min - (s.page ? static_cast<int>(s.page) - 1 : 0); }

// A bar 132 pixels long with 16-pixel arrows leaves a track of 100.
int Track(const BarLayout& l) { return End(l) - Start(l) - 2 * l.arrow; }

RECT ClientInWindow(HWND hwnd) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  return w ? ClientInWindowLocked(*w) : RECT{};
}

// The window point of a screen point.
POINT InWindow(HWND hwnd, POINT screen) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return POINT{screen.x - r.left, screen.y - r.top};
}

void Scroll(HWND hwnd, int bar, int code, int pos = 0) {
  // The position travels in the high word, so only its low 16 bits arrive.
  SendMessage(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
              MAKEWPARAM(static_cast<unsigned>(code), static_cast<unsigned>(pos)), 0);
}

// A press on an arrow or the track: the code again while the button is
// held and the pointer stays on that part.
class Repeat : public PointerLoop {
 public:
  Repeat(HWND hwnd, BarLayout layout, BarPart part, int code) : hwnd_(hwnd), layout_(layout), part_(part), code_(code) {}
  void OnStart() override { Scroll(hwnd_, layout_.bar, code_); }
  bool OnPointer(POINT screen, bool) override {
    // Only remembers the pointer; OnRepeat decides whether it is still on the pressed part.
    pointer_ = InWindow(hwnd_, screen);
    return true;
  }
  DWORD RepeatMs() const override { return 50; }
  void OnRepeat() override {
    BarLayout now;
    // Laid out afresh because the thumb moves as the window scrolls. With the track from 17, a
    // 10-pixel thumb and one pixel per position, paging down towards point 50 moves the thumb to
    // 27, 37 and 47; it then covers the pointer and the repeats stop.
    if (!LayoutBar(hwnd_, layout_.bar, ClientInWindow(hwnd_), &now) || PartAt(now, pointer_) != part_) return;
    Scroll(hwnd_, layout_.bar, code_);
  }
  POINT pointer_{};

 private:
  HWND hwnd_;
  BarLayout layout_;
  BarPart part_;
  int code_;
};

// The thumb dragged: SB_THUMBTRACK as it goes, SB_THUMBPOSITION at the end.
class Drag : public PointerLoop {
 public:
  Drag(HWND hwnd, BarLayout layout, POINT at) : hwnd_(hwnd), layout_(layout) {
    // Where inside the thumb it was gripped, so it does not jump to the pointer: a press at 33 on
    // a thumb starting at 28 keeps 5.
    grab_ = Along(layout, at) - layout.thumbStart;
    // Starting from the current position means a press without movement sends no SB_THUMBTRACK.
    pos_ = ReadScrollBar(hwnd, layout.bar).pos;
  }
  bool OnPointer(POINT screen, bool released) override {
    const int pos = PositionForThumb(hwnd_, layout_, Along(layout_, InWindow(hwnd_, screen)) - grab_);
    if (pos != pos_) {
      pos_ = pos;
      // Recorded before the message, so a handler calling GetScrollInfo finds the new track
      // position.
      SetScrollTracking(hwnd_, layout_.bar, true, pos);
      Scroll(hwnd_, layout_.bar, SB_THUMBTRACK, pos);
    }
    // Comes after the move is handled, so the final message carries the position of the release
    // point.
    if (released) Finish();
    return true;
  }
  // Escape keeps the position reached; it does not go back to the one before the drag.
  void OnEscape() override { Finish(); }

 private:
  void Finish() {
    // Escape and a later release can both get here, but SB_THUMBPOSITION goes out once.
    if (done_) return;
    done_ = true;
    SetScrollTracking(hwnd_, layout_.bar, false, 0);
    Scroll(hwnd_, layout_.bar, SB_THUMBPOSITION, pos_);
  }

  HWND hwnd_;
  BarLayout layout_;
  int grab_ = 0;
  int pos_ = 0;
  bool done_ = false;
};

}  // namespace

bool LayoutBar(HWND hwnd, int bar, const RECT& client, BarLayout* layout) {
  DWORD style = 0;
  {
    std::lock_guard lock(UiLock());
    const Window* w = FindLocked(hwnd);
    if (!w) return false;
    style = FrameStyleLocked(*w);
  }
  if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return false;
  BarLayout l;
  l.bar = bar;
  l.rect = bar == SB_VERT ? RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom}
                          : RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  const int length = End(l) - Start(l);
  // On a bar shorter than two arrows each gets half: length 20 gives 10 and 10, with no track
  // left.
  l.arrow = std::min(GetSystemMetrics(bar == SB_VERT ? SM_CYVSCROLL : SM_CXHSCROLL), length / 2);
  const ScrollBarState s = ReadScrollBar(hwnd, bar);
  const int range = s.max - s.min + 1;
  const int track = Track(l);
  // The page's share of the range: track 100, page 10 and range 0..99 give 10 pixels. The product
  // is formed in 64 bits so a large page cannot overflow it.
  int thumb = s.page ? static_cast<int>(static_cast<long long>(track) * s.page / std::max(range, 1))
                     : GetSystemMetrics(bar == SB_VERT ? SM_CYVTHUMB : SM_CXHTHUMB);
  thumb = std::max(thumb, 8);
  // Equal ends mean no thumb, and stay so unless the test below passes.
  l.thumbStart = l.thumbEnd = Start(l) + l.arrow;
  // A positive span also guards the division that follows.
  const bool shows = Span(s) > 0 && thumb < track && s.disabled != ESB_DISABLE_BOTH;
  if (shows) {
    // Position 11 of a span of 90, with 90 pixels to travel, gives offset 11. The clamp keeps a
    // position outside the range on the track.
    const int offset = static_cast<int>(static_cast<long long>(track - thumb) * (s.pos - s.min) / Span(s));
    l.thumbStart += std::clamp(offset, 0, track - thumb);
    l.thumbEnd = l.thumbStart + thumb;
  }
  *layout = l;
  return true;
}

BarPart PartAt(const BarLayout& l, POINT p) {
  if (!PtInRect(&l.rect, p)) return BarPart::kNone;
  const int at = Along(l, p);
  if (at < Start(l) + l.arrow) return BarPart::kLineUp;
  if (at >= End(l) - l.arrow) return BarPart::kLineDown;
  // Without a thumb the track answers nothing, while the arrows have already been dealt with
  // above.
  if (l.thumbStart == l.thumbEnd) return BarPart::kNone;
  if (at < l.thumbStart) return BarPart::kPageUp;
  if (at >= l.thumbEnd) return BarPart::kPageDown;
  return BarPart::kThumb;
}

int PositionForThumb(HWND hwnd, const BarLayout& l, int thumbStart) {
  const ScrollBarState s = ReadScrollBar(hwnd, l.bar);
  const int movable = Track(l) - (l.thumbEnd - l.thumbStart);
  if (movable <= 0 || Span(s) <= 0) return s.min;
  // A pointer dragged past either end holds the thumb at the first or last position.
  const int offset = std::clamp(thumbStart - (Start(l) + l.arrow), 0, movable);
  // Half the divisor is added to round to the nearest position: over 90 pixels and a span of 10,
  // offset 4 gives 0 and offset 5 gives 1.
  return s.min + static_cast<int>((static_cast<long long>(offset) * Span(s) + movable / 2) / movable);
}

void DrawScrollBars(HDC dc, HWND hwnd, const RECT& client) {
  BarLayout bars[2];
  const bool shown[2] = {LayoutBar(hwnd, SB_HORZ, client, &bars[0]), LayoutBar(hwnd, SB_VERT, client, &bars[1])};
  for (int i = 0; i < 2; ++i) {
    if (!shown[i]) continue;
    const BarLayout& l = bars[i];
    const UINT off = ReadScrollBar(hwnd, l.bar).disabled;
    RECT track = Piece(l, Start(l) + l.arrow, End(l) - l.arrow);
    FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    RECT first = Piece(l, Start(l), Start(l) + l.arrow), last = Piece(l, End(l) - l.arrow, End(l));
    DrawFrameControl(dc, &first, DFC_SCROLL,
                     (Vertical(l) ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | DFCS_FLAT | ((off & ESB_DISABLE_LTUP) ? DFCS_INACTIVE : 0));
    DrawFrameControl(dc, &last, DFC_SCROLL,
                     (Vertical(l) ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | DFCS_FLAT | ((off & ESB_DISABLE_RTDN) ? DFCS_INACTIVE : 0));
    if (l.thumbEnd > l.thumbStart) {
      RECT thumb = Piece(l, l.thumbStart, l.thumbEnd);
      FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
      FrameRect(dc, &thumb, GetSysColorBrush(COLOR_BTNSHADOW));
    }
  }
  // With both bars shown, the square right of one and below the other belongs to neither, so it is
  // filled here.
  if (shown[0] && shown[1]) {
    RECT corner{bars[1].rect.left, bars[0].rect.top, bars[1].rect.right, bars[0].rect.bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

void TrackScrollBar(HWND hwnd, int bar, POINT screen) {
  BarLayout l;
  if (!LayoutBar(hwnd, bar, ClientInWindow(hwnd), &l)) return;
  const POINT at = InWindow(hwnd, screen);
  const BarPart part = PartAt(l, at);
  const UINT off = ReadScrollBar(hwnd, bar).disabled;
  if (part == BarPart::kThumb) {
    Drag drag(hwnd, l, at);
    RunPointerLoop(hwnd, drag);
  } else if (part != BarPart::kNone) {
    const bool up = part == BarPart::kLineUp || part == BarPart::kPageUp;
    // A switched-off direction silences its arrow and its side of the track alike, without even an
    // SB_ENDSCROLL.
    if (off & (up ? ESB_DISABLE_LTUP : ESB_DISABLE_RTDN)) return;
    const int code = part == BarPart::kLineUp     ? SB_LINEUP
                     : part == BarPart::kLineDown ? SB_LINEDOWN
                     : part == BarPart::kPageUp   ? SB_PAGEUP
                                                  : SB_PAGEDOWN;
    Repeat repeat(hwnd, l, part, code);
    // Set by hand so that a repeat arriving before any pointer movement still finds the pressed
    // part.
    repeat.pointer_ = at;
    RunPointerLoop(hwnd, repeat);
  } else {
    return;
  }
  // A handler may have destroyed the window during the loop.
  if (IsWindow(hwnd)) Scroll(hwnd, bar, SB_ENDSCROLL);
}

}  // namespace dvr::ui
