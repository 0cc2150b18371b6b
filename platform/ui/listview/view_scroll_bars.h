// How a list or tree view scrolls: by rows vertically and by pixels
// horizontally, with window scroll bars shown only when needed. Internal.
//
// A view shows only the bars it was created with (WS_VSCROLL /
// WS_HSCROLL; a view made without them, such as a skinned list drawing
// bars of its own, shows none), and each only while its content does not
// fit: a shown bar takes its room from the client area, so a needless one
// would cost the rows its width for nothing.
//
// Need is judged on the whole area the bars share with the client area, so
// the answer is the same whichever bars are shown at the moment. Showing or
// hiding a bar sends WM_SIZE back to the view, whose handler calls this
// again and finds nothing more to change.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/ui/listview/scroll_steps.h"
#include "platform/ui/ui.h"

namespace dvr::views {

struct BarsAsked {
  bool vertical = false;
  bool horizontal = false;
};

inline BarsAsked BarsAskedBy(DWORD style) { return {(style & WS_VSCROLL) != 0, (style & WS_HSCROLL) != 0}; }

// `contentWidth`: the unscrolled width of the content in pixels;
// `rowsFitIn(height)`: whether every row fits a client area that tall.
void ShowNeededBars(HWND hwnd, BarsAsked asked, int contentWidth, const std::function<bool(int height)>& rowsFitIn);

// The bars' ranges, pages and positions: `rows` rows, `perPage` of them
// fitting, the first shown `top`; content `contentWidth` pixels wide,
// scrolled `xOffset` pixels to the right.
void SetBarRanges(HWND hwnd, int rows, int perPage, int top, int contentWidth, int xOffset);

// Stores `wanted`, kept within 0..most (0 when `most` is negative), in
// `position`; false when that leaves it as it was.
inline bool MoveWithin(int& position, int wanted, int most) {
  wanted = std::clamp(wanted, 0, std::max(0, most));
  if (wanted == position) return false;
  position = wanted;
  return true;
}

// The first row to show so that `row` is in view, the least move from
// `top`; nothing when it is in view already.
inline std::optional<int> TopShowing(int top, int row, int perPage) {
  const int page = std::max(1, perPage);
  if (row < top) return row;
  if (row >= top + page) return row - page + 1;
  return std::nullopt;
}

// WM_VSCROLL / WM_HSCROLL of a view whose state `s` holds `hwnd`, `top` and
// `xOffset`; CountPerPage, SetTop and SetXOffset are the view's own, found
// beside its state type.
template <class ViewState>
void OnScrollMessage(ViewState& s, UINT message, int code) {
  const bool vertical = message == WM_VSCROLL;
  auto pos = ctl::ScrolledPosition(s.hwnd, message, code, vertical ? s.top : s.xOffset, CountPerPage(s));
  if (!pos) return;
  if (vertical) SetTop(s, *pos);
  else SetXOffset(s, *pos);
}

}  // namespace dvr::views
