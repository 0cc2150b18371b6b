/*
 * Decides which scroll bars a view needs and shows or hides them, and separately gives each bar
 * its range, page and position, working only from the window and the caller's figures.
 */
#include "platform/ui/listview/view_scroll_bars.h"

#include "platform/ui/controls/control_support.h"
#include "platform/ui/window/scroll_bar.h"

namespace dvr::views {

void ShowNeededBars(HWND hwnd, BarsAsked asked, int contentWidth, const std::function<bool(int height)>& rowsFitIn) {
  const DWORD style = ctl::StyleOf(hwnd);
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  const RECT client = ctl::ClientRect(hwnd);
  const int width = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
  const int height = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
  // The vertical need is settled first because its bar narrows the rows: with a full width of 200
  // and a bar of 17, content 190 wide needs a horizontal bar only when the vertical one shows.
  bool vertical = asked.vertical && !rowsFitIn(height);
  const bool horizontal = asked.horizontal && contentWidth > width - (vertical ? barWidth : 0);
  // The horizontal bar takes height from the rows in turn.
  if (horizontal && asked.vertical && !vertical) vertical = !rowsFitIn(height - barHeight);
  if (asked.vertical) ShowScrollBar(hwnd, SB_VERT, vertical);
  if (asked.horizontal) ShowScrollBar(hwnd, SB_HORZ, horizontal);
}

void SetBarRanges(HWND hwnd, int rows, int perPage, int top, int contentWidth, int xOffset) {
  // Range ends are inclusive, so 10 rows give 0..9; no rows give 0..0 instead of a negative end.
  SCROLLINFO v{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, rows - 1),
               static_cast<UINT>(perPage), top, 0};
  SetScrollInfo(hwnd, SB_VERT, &v, TRUE);
  RECT client = ctl::ClientRect(hwnd);
  SCROLLINFO h{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, contentWidth - 1),
               static_cast<UINT>(std::max(0L, static_cast<long>(client.right))), xOffset, 0};
  SetScrollInfo(hwnd, SB_HORZ, &h, TRUE);
}

}  // namespace dvr::views
