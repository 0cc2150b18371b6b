// A picture of the screen: what the display shows over an area, every
// window of this process that lies there at its place. Tests take it to
// see what the operator sees where a window stands, a modal window opened
// over it included.
#pragma once

#include "platform/base/wintypes.h"

namespace dvr {

// Writes what the screen shows in `area` (screen coordinates) as an RGB
// PNG at the host path `path`: this process's visible top-level windows at
// their places, each over the ones below it, a shaped window (SetWindowRgn)
// within its shape; black where no window is. Pending paints of the calling
// thread's windows are done first; other threads' windows show what they
// last painted. The file is replaced only once the whole picture is
// written. FALSE with ERROR_INVALID_PARAMETER (no path, an empty area),
// ERROR_WRITE_FAULT or ERROR_PATH_NOT_FOUND.
BOOL SaveScreenPng(const RECT& area, const char* path);

}  // namespace dvr
