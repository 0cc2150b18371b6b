// The display: where top-level windows are shown, and pictures of them.
//
// Every top-level window paints into its own backing surface (the paint
// cycle, platform/ui/paint.h). The display back end is chosen once per
// process, when the first window needs it: DVR_DISPLAY=headless keeps the
// surfaces in memory only; DVR_DISPLAY=sdl shows each visible top-level
// window as an SDL window (borderless, at the window's screen position:
// the frame and caption are the window's own) and feeds SDL's mouse, wheel
// and keyboard events back as window messages (input.h). Without
// DVR_DISPLAY, SDL is used when DISPLAY or WAYLAND_DISPLAY is set, else
// headless; when SDL cannot start, the display says so on standard error
// and runs headless. SDL runs on a display thread of its own; input reaches
// the windows' threads through their queues.
//
// DVR_SNAPSHOT_DIR, when set, makes every top-level window save its last
// picture there as PNG when it is destroyed
// (<dir>/<handle in hex>-<title>.png), so a headless run can be looked at.
// DVR_RUN_SECONDS=n (n > 0) ends a run nobody watches: after n seconds
// every visible top-level window is saved the same way (when
// DVR_SNAPSHOT_DIR is set) and the process ends with exit code 0.
#pragma once

#include "platform/ui/core/messages.h"

namespace dvr {

enum class DisplayKind { kHeadless, kSdl };

// The back end in use (choosing it now when no window needed it yet).
DisplayKind CurrentDisplayKind();

// Writes what the window shows (a top-level window whole, frame included;
// a child its part of its top-level window's picture) as an RGB PNG at the
// host path `path`. Pending paints of a window of the calling thread are
// done first. The file is replaced only once the whole picture is written.
// FALSE with ERROR_INVALID_WINDOW_HANDLE, ERROR_INVALID_PARAMETER (no
// path, nothing to show) or ERROR_WRITE_FAULT / ERROR_PATH_NOT_FOUND.
BOOL SaveWindowPng(HWND hwnd, const char* path);

}  // namespace dvr
