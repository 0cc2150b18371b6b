// The scroll position a WM_HSCROLL/WM_VSCROLL code asks for, shared by the
// list and tree views, which both scroll by rows vertically and by pixels
// horizontally.
#pragma once

#include <algorithm>
#include <optional>

#include "platform/ui/controls/control_support.h"

namespace dvr::ctl {

// `pos` is the current position, `rowsPerPage` the vertical page in rows.
// The result may lie outside the range; callers clamp as they set it.
// Codes that move nothing (SB_ENDSCROLL) give no position.
inline std::optional<int> ScrolledPosition(HWND hwnd, UINT message, int code, int pos, int rowsPerPage) {
  const bool vertical = message == WM_VSCROLL;
  const int page = vertical ? std::max(1, rowsPerPage) : std::max(1, static_cast<int>(ClientRect(hwnd).right));
  const int line = vertical ? 1 : 20;
  switch (code) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return 1 << 30;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &info);
      return info.nTrackPos;
    }
    default: return std::nullopt;
  }
}

}  // namespace dvr::ctl
