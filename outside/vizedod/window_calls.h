// The window-system calls that shaping needs beyond platform/ui: a
// window's region and invalidation. They belong to the display layer;
// where that layer is not built (VIZEDOD_HAVE_DISPLAY unset) shaping
// still places and sizes windows, and says so through its result.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/ui/ui.h"

#if defined(VIZEDOD_HAVE_DISPLAY)
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
#endif
