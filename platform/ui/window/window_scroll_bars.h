// Internal: the scroll bars a window shows in its frame (WS_VSCROLL /
// WS_HSCROLL, scroll_bar.h): where their parts lie, how they look, and
// the press that works them.
//
// Layouts are in window coordinates (origin at the window's corner), from
// the client rectangle in the same coordinates: the vertical bar stands
// right of the client area, the horizontal one below it, each with an
// arrow at both ends and the thumb on the track between. A bar too short
// for its thumb, one whose page covers its range, and one with both arrows
// switched off show no thumb.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/ui/window/window.h"

namespace dvr::ui {

enum class BarPart { kNone, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };

struct BarLayout {
  int bar = 1;  // SB_HORZ or SB_VERT
  RECT rect{};
  int arrow = 0;                     // each arrow's length along the bar
  int thumbStart = 0, thumbEnd = 0;  // along the bar; equal without a thumb
};

// False when the bar is not shown.
bool LayoutBar(HWND hwnd, int bar, const RECT& client, BarLayout* layout);
BarPart PartAt(const BarLayout& layout, POINT windowPoint);
// The position a thumb whose start stands at `thumbStart` shows.
int PositionForThumb(HWND hwnd, const BarLayout& layout, int thumbStart);

// Draws the shown bars (and the corner between two) into a DC in window
// coordinates.
void DrawScrollBars(HDC dc, HWND hwnd, const RECT& client);

// Follows a left press at `screen` on bar SB_HORZ / SB_VERT until the
// button goes up (scroll_bar.h tells what the window receives).
void TrackScrollBar(HWND hwnd, int bar, POINT screen);

}  // namespace dvr::ui
