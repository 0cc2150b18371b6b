// The header control under the mouse: divider tracking, clicks and
// dragging items to another place in the order.
#include <algorithm>
#include <cstdlib>

#include "platform/ui/listview/header_state.h"

namespace dvr::hdr {
namespace {

// Measured sideways only: after a press at x 40 the drag begins at 45 or 35.
constexpr int kDragStart = 5;  // pixels the pointer travels before a press becomes a drag

HDITEM WidthProposal(int width) {
  HDITEM item{};
  item.mask = HDI_WIDTH;
  item.cxy = width;
  return item;
}

void Press(State& s, POINT pt) {
  UINT flags = 0;
  int item = HitTest(s, pt, &flags);
  if (item < 0) return;
  s.hot = item;
  s.pressAt = pt;
  if (flags & HHT_ONDIVIDER) {
    HDITEM proposed = WidthProposal(s.items[item].width);
    // The parent's handler may destroy the window or change the items, so the window is tested
    // before the state is read again, and s.hot is used from here on instead of `item`.
    if (SendHeaderNotify(s, HDN_BEGINTRACK, item, 0, &proposed) || !IsWindow(s.hwnd) || s.hot < 0) return;
    s.mode = Mode::kTrack;
    s.trackStartWidth = s.items[s.hot].width;
  } else {
    s.mode = Mode::kPress;
  }
  // With the capture, moves and the button's release still arrive when the pointer leaves the
  // header.
  SetCapture(s.hwnd);
}

void Track(State& s, POINT pt) {
  // Reckoned from the width at the press, so errors do not add up. Starting at 80 with a press at
  // x 100, the pointer at 70 gives 50, and at 10 it gives 0 instead of -10.
  int width = std::max(0, s.trackStartWidth + pt.x - s.pressAt.x);
  if (width == s.items[s.hot].width) return;
  HDITEM proposed = WidthProposal(width);
  if (SendHeaderNotify(s, HDN_TRACK, s.hot, 0, &proposed) || !IsWindow(s.hwnd) || s.mode != Mode::kTrack) return;
  // The column follows the pointer, so the list below resizes as it goes.
  HDITEM change = WidthProposal(width);
  SendMessage(s.hwnd, HDM_SETITEM, s.hot, reinterpret_cast<LPARAM>(&change));
}

// An item's middle is the border between places. With widths 100, 60 and 40, x 120 is left of the
// second middle (130) and gives 1; beyond the last middle it gives the last place, 2.
int PositionAt(const State& s, int x) {
  int left = 0, position = 0;
  for (int i : s.order) {
    int width = s.items[i].width;
    if (x < left + width / 2) return position;
    left += width;
    ++position;
  }
  return std::max(0, position - 1);
}

void Drop(State& s, POINT pt) {
  int target = PositionAt(s, pt.x);
  HDITEM proposed{};
  proposed.mask = HDI_ORDER;
  proposed.iOrder = target;
  if (SendHeaderNotify(s, HDN_ENDDRAG, s.hot, 0, &proposed) || !IsWindow(s.hwnd)) return;
  HDITEM change{};
  change.mask = HDI_ORDER;
  change.iOrder = target;
  SendMessage(s.hwnd, HDM_SETITEM, s.hot, reinterpret_cast<LPARAM>(&change));
}

void Release(State& s, POINT pt) {
  Mode mode = s.mode;
  int item = s.hot;
  // Set to idle before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED,
  // and OnMouse would otherwise end the track a second time.
  s.mode = Mode::kIdle;
  if (GetCapture() == s.hwnd) ReleaseCapture();
  if (item < 0 || item >= static_cast<int>(s.items.size())) return;
  if (mode == Mode::kTrack) {
    HDITEM proposed = WidthProposal(s.items[item].width);
    SendHeaderNotify(s, HDN_ENDTRACK, item, 0, &proposed);
  } else if (mode == Mode::kDrag) {
    Drop(s, pt);
  } else if (mode == Mode::kPress) {
    UINT flags = 0;
    // A click counts only if the button comes up over the item it went down on.
    if (HitTest(s, pt, &flags) == item && (ctl::StyleOf(s.hwnd) & HDS_BUTTONS)) {
      SendHeaderNotify(s, HDN_ITEMCLICK, item, 0, nullptr);
    }
  }
  if (IsWindow(s.hwnd)) ctl::Redraw(s.hwnd);
}

}  // namespace

LRESULT OnMouse(State& s, UINT message, WPARAM wParam, LPARAM lParam) {
  POINT pt = ctl::PointOf(lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
      Press(s, pt);
      break;
    case WM_LBUTTONDBLCLK: {
      UINT flags = 0;
      int item = HitTest(s, pt, &flags);
      // Elsewhere the second press of a double click acts as an ordinary press, so quick clicks
      // are not lost.
      if (item >= 0 && (flags & HHT_ONDIVIDER)) SendHeaderNotify(s, HDN_DIVIDERDBLCLICK, item, 0, nullptr);
      else Press(s, pt);
      break;
    }
    case WM_MOUSEMOVE:
      if (s.mode == Mode::kTrack) {
        Track(s, pt);
      } else if (s.mode == Mode::kPress && (ctl::StyleOf(s.hwnd) & HDS_DRAGDROP) &&
                 std::abs(pt.x - s.pressAt.x) >= kDragStart) {
        if (SendHeaderNotify(s, HDN_BEGINDRAG, s.hot, 0, nullptr) == 0 && IsWindow(s.hwnd) && s.mode == Mode::kPress)
          s.mode = Mode::kDrag;
      }
      break;
    case WM_LBUTTONUP:
      if (s.mode != Mode::kIdle) Release(s, pt);
      break;
    case WM_CAPTURECHANGED:
      // Someone else took the mouse: a track ends where it is.
      if (s.mode != Mode::kIdle && ctl::HwndFromParam(lParam) != s.hwnd) {
        // The width was already applied during the moves, so the current one is reported. A drag
        // cut off this way leaves the order alone.
        if (s.mode == Mode::kTrack) {
          HDITEM proposed = WidthProposal(s.items[s.hot].width);
          SendHeaderNotify(s, HDN_ENDTRACK, s.hot, 0, &proposed);
        }
        s.mode = Mode::kIdle;
      }
      break;
    default:
      break;
  }
  (void)wParam;
  return 0;
}

}  // namespace dvr::hdr
