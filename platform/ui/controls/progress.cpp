// msctls_progress32: a range, a position and the bar that shows it.
#include <algorithm>

#include "platform/ui/controls/control_classes.h"

namespace dvr::ctl {
namespace {

// Keeps a range, a position and two colours for each window and draws the position as the filled
// share of the bar. ProgressProc gets the state from ControlEntry, hands the PBM messages to
// Messages and WM_PAINT to Paint, and leaves the rest to ControlDefault. Changes of position go
// through MoveTo, which clamps them, so Paint can rely on a position between the limits. The low
// limit may lie above the high one, so the code orders them with min and max where order matters.
struct ProgressState : ControlState {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
  COLORREF bar = CLR_DEFAULT;
  COLORREF background = CLR_DEFAULT;
};

// Answers the previous position.
LRESULT MoveTo(ProgressState& s, long long pos) {
  int old = s.pos;
  // The position comes in as long long, so a sum such as position plus step cannot overflow before
  // it is clamped. std::clamp needs its lower bound first, hence min and max.
  s.pos = static_cast<int>(std::clamp<long long>(pos, std::min(s.low, s.high), std::max(s.low, s.high)));
  if (s.pos != old) Redraw(s.hwnd, false);
  return old;
}

LRESULT SetRange(ProgressState& s, int low, int high) {
  LRESULT old = MAKELONG(static_cast<WORD>(s.low), static_cast<WORD>(s.high));
  s.low = low;
  s.high = high;
  // The old position may lie outside the new limits: 0 becomes 10 when the range turns into
  // 10..50. MoveTo redraws only on a changed position, but the filled share changes with the range
  // as well, so a redraw follows in either case.
  MoveTo(s, s.pos);
  Redraw(s.hwnd);
  return old;
}

void Paint(ProgressState& s, WPARAM wParam) {
  PaintDc paint(s.hwnd, wParam, FontOf(s));
  HDC dc = paint.dc();
  RECT client = ClientRect(s.hwnd);
  FillRectColor(dc, client, s.background == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : s.background);
  FrameRectColor(dc, client, kFrameColor);
  RECT inner = client;
  InflateRect(&inner, -2, -2);
  long long span = static_cast<long long>(s.high) - s.low;
  // An empty range has no share to show and would divide by zero below; background and frame are
  // drawn by now.
  if (span == 0 || inner.right <= inner.left || inner.bottom <= inner.top) return;
  bool vertical = (StyleOf(s.hwnd) & PBS_VERTICAL) != 0;
  int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
  // Multiplied first, in 64 bits, to keep the precision. With reversed limits both the distance
  // and the span are negative, so the share stays positive: position 75 in 100..0 gives -25 * 100
  // / -100 = 25 of 100 pixels.
  int filled = static_cast<int>((static_cast<long long>(s.pos) - s.low) * length / span);
  COLORREF color = s.bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : s.bar;
  RECT bar = inner;
  if (vertical) bar.top = inner.bottom - filled;
  else bar.right = inner.left + filled;
  if (StyleOf(s.hwnd) & PBS_SMOOTH) return FillRectColor(dc, bar, color);
  // Blocks two thirds of the bar's thickness wide with a two-pixel gap.
  int thickness = vertical ? inner.right - inner.left : inner.bottom - inner.top;
  int block = std::max(4, thickness * 2 / 3);
  for (int at = 0; at < filled; at += block + 2) {
    // The last block is cut so that the blocks end at the filled length: 25 pixels with blocks of
    // 8 give pieces at 0, 10 and 20, the last one 5 long.
    int size = std::min(block, filled - at);
    RECT piece = vertical ? RECT{inner.left, inner.bottom - at - size, inner.right, inner.bottom - at}
                          : RECT{inner.left + at, inner.top, inner.left + at + size, inner.bottom};
    FillRectColor(dc, piece, color);
  }
}

LRESULT Messages(ProgressState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PBM_SETRANGE:
      return SetRange(s, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
    case PBM_SETRANGE32:
      return SetRange(s, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
      if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{s.low, s.high};
      return wParam ? s.low : s.high;
    case PBM_SETPOS:
      return MoveTo(s, static_cast<int>(wParam));
    case PBM_GETPOS:
      return s.pos;
    case PBM_DELTAPOS:
      return MoveTo(s, static_cast<long long>(s.pos) + static_cast<int>(wParam));
    case PBM_SETSTEP: {
      int old = s.step;
      s.step = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      long long next = static_cast<long long>(s.pos) + s.step;
      int old = s.pos;
      if (next > std::max(s.low, s.high) || next < std::min(s.low, s.high)) {
        // The overshoot is carried over to the other end: in 10..50, position 45 plus step 10 is
        // 55, five too far, and becomes 15. A step longer than the range can still land outside,
        // and MoveTo then clamps it.
        next = s.step >= 0 ? std::min(s.low, s.high) + (next - std::max(s.low, s.high))
                           : std::max(s.low, s.high) - (std::min(s.low, s.high) - next);
      }
      MoveTo(s, next);
      return old;
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
      COLORREF& target = message == PBM_SETBARCOLOR ? s.bar : s.background;
      COLORREF old = target;
      target = static_cast<COLORREF>(lParam);
      Redraw(s.hwnd);
      return static_cast<LRESULT>(old);
    }
  }
  return 0;
}

}  // namespace

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer;
  auto* s = ControlEntry<ProgressState>(hwnd, message, wParam, lParam, &answer);
  if (!s) return answer;
  // PBM_SETBKCOLOR has a number far from the WM_USER run and needs its own test.
  if ((message >= PBM_SETRANGE && message <= PBM_SETBARCOLOR) || message == PBM_SETBKCOLOR) {
    return Messages(*s, message, wParam, lParam);
  }
  switch (message) {
    case WM_PAINT:
      Paint(*s, wParam);
      return 0;
  }
  return ControlDefault(hwnd, message, wParam, lParam);
}

}  // namespace dvr::ctl
