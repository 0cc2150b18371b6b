// Internal: a display back end, behind the window layer's DisplayPort.
#pragma once

#include <memory>

#include "platform/display/display.h"
#include "platform/ui/display_port.h"

namespace dvr::display {

class Backend : public ui::DisplayPort {
 public:
  virtual DisplayKind Kind() const = 0;
};

// Starts SDL on a display thread; null (with the reason on stderr) when it
// cannot.
std::unique_ptr<Backend> MakeSdlBackend();

// Under UiLock-free use: a referenced copy-free handle on the top-level
// window's backing surface and the window's area in it, or null.
struct SurfaceRef {
  cairo_surface_t* surface = nullptr;  // referenced; release with cairo_surface_destroy
  RECT area{};                         // the window's pixels in the surface
  HWND top;
};
SurfaceRef SurfaceOfWindow(HWND hwnd);

}  // namespace dvr::display
