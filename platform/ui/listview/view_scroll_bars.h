// Which window scroll bars a list or tree view shows. Internal.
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

#include <functional>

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

}  // namespace dvr::views
