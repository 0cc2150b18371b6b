// Internal: a display back end, behind the window layer's DisplayPort.
#pragma once

#include <memory>

#include "platform/display/display.h"
#include "platform/ui/core/display_port.h"

namespace dvr::display {

class Backend : public ui::DisplayPort {
 public:
  virtual DisplayKind Kind() const = 0;
};

// Starts SDL on a display thread; null (with the reason on stderr) when it
// cannot.
std::unique_ptr<Backend> MakeSdlBackend();

// Saves the top-level window as <dir>/<handle in hex>-<title>.png (nothing
// for a window that has no picture); a failure is told on standard error.
void SaveSnapshot(const char* dir, HWND top);

// With DVR_RUN_SECONDS=n (n > 0): after n seconds, saves every visible
// top-level window of the process into DVR_SNAPSHOT_DIR (when set) and ends
// the process with exit code 0. Started once, with the back end.
void StartRunDeadline();

// Under UiLock-free use: a referenced copy-free handle on the top-level
// window's backing surface and the window's area in it, or null.
struct SurfaceRef {
  cairo_surface_t* surface = nullptr;  // referenced; release with cairo_surface_destroy
  RECT area{};                         // the window's pixels in the surface
  HWND top;
};
SurfaceRef SurfaceOfWindow(HWND hwnd);

// Writes the picture as PNG at the host path `path`, replacing the file
// only once the whole picture is written; FALSE with ERROR_WRITE_FAULT or
// ERROR_PATH_NOT_FOUND.
BOOL WritePng(cairo_surface_t* picture, const char* path);

}  // namespace dvr::display
