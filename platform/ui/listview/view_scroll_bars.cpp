#include "platform/ui/listview/view_scroll_bars.h"

#include "platform/ui/controls/control_support.h"
#include "platform/ui/scroll_bar.h"

namespace dvr::views {

void ShowNeededBars(HWND hwnd, BarsAsked asked, int contentWidth, const std::function<bool(int height)>& rowsFitIn) {
  const DWORD style = ctl::StyleOf(hwnd);
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  const RECT client = ctl::ClientRect(hwnd);
  const int width = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
  const int height = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
  bool vertical = asked.vertical && !rowsFitIn(height);
  const bool horizontal = asked.horizontal && contentWidth > width - (vertical ? barWidth : 0);
  // The horizontal bar takes height from the rows in turn.
  if (horizontal && asked.vertical && !vertical) vertical = !rowsFitIn(height - barHeight);
  if (asked.vertical) ShowScrollBar(hwnd, SB_VERT, vertical);
  if (asked.horizontal) ShowScrollBar(hwnd, SB_HORZ, horizontal);
}

}  // namespace dvr::views
