// The window messages a list view and a tree view answer alike. Internal.
#pragma once

#include "platform/ui/listview/held_state.h"
#include "platform/ui/listview/view_scroll_bars.h"

namespace dvr::views {

// Rows one notch of the mouse wheel scrolls.
inline constexpr int kWheelRows = 3;

// Answers, for a view whose state `s` holds `hwnd`, `font`, `top` and
// `xOffset`, the messages both views handle the same way, and passes every
// other to DefWindowProc. Paint, SetTop, CountPerPage and SetXOffset are
// the view's own, found beside its state type.
template <class ViewState>
LRESULT AnswerCommon(ViewState& s, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCDESTROY: Release(hwnd, s); break;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_PAINT:
    case WM_PRINTCLIENT: Paint(s, wParam); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: FocusChanged(hwnd, message); return 0;
    case WM_MOUSEWHEEL: SetTop(s, s.top - static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA * kWheelRows); return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: OnScrollMessage(s, message, LOWORD(wParam)); return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace dvr::views
