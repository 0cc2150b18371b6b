// Pictures of windows as PNG files.
#include <cairo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi/objects.h"
#include "platform/base/rect_functions.h"
#include "platform/display/backend.h"
#include "platform/display/input_router_internal.h"
#include "platform/kernel/thread.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/paint/paint_state.h"

namespace dvr::display {

// An unknown window, or one whose top-level window has no surface, gives an empty ref. Otherwise
// the ref carries a counted cairo reference that the caller must destroy.
SurfaceRef SurfaceOfWindow(HWND hwnd) {
  SurfaceRef ref;
  std::lock_guard lock(ui::UiLock());
  ui::Window* w = ui::FindLocked(hwnd);
  if (!w) return ref;
  ui::Window* top = ui::TopLevelOfLocked(w);
  cairo_surface_t* s = ui::SurfaceOfLocked(top);
  if (!s) return ref;
  // The extra reference keeps the surface alive after the lock is released.
  ref.surface = cairo_surface_reference(s);
  ref.top = top->hwnd;
  const POINT at = ui::WindowInSurfaceLocked(w);
  const SIZE size = ui::WindowSizeLocked(*w);
  ref.area = RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
  const RECT bounds{0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
  // Clipping keeps the row copies in SaveWindowPng inside the surface: a 100 wide child at x = -10
  // on a 200 wide surface spans 0 to 90.
  IntersectRect(&ref.area, &ref.area, &bounds);
  return ref;
}

namespace {

bool OwnedByCaller(HWND hwnd) { return GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId(); }

}  // namespace

// Written beside the target and renamed over it, so a reader never sees
// half a picture.
BOOL WritePng(cairo_surface_t* picture, const char* path) {
  const std::string temp = std::string(path) + ".part";
  const cairo_status_t status = cairo_surface_write_to_png(picture, temp.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    // The partial file is removed before the error is set, so the clean-up cannot overwrite the
    // code.
    std::remove(temp.c_str());
    SetLastError(status == CAIRO_STATUS_WRITE_ERROR ? ERROR_PATH_NOT_FOUND : ERROR_WRITE_FAULT);
    return FALSE;
  }
  if (std::rename(temp.c_str(), path) != 0) {
    std::remove(temp.c_str());
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}

}  // namespace dvr::display

BOOL dvr::SaveWindowPng(HWND hwnd, const char* path) {
  using namespace dvr::display;
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!IsWindow(hwnd)) return dvr::ui::InvalidWindow(FALSE);
  // Pending painting is done first, from the top-level window because its surface is the one
  // copied. A window of another thread is pictured as it stands.
  if (OwnedByCaller(hwnd)) UpdateWindow(GetAncestorTop(hwnd));
  SurfaceRef ref = SurfaceOfWindow(hwnd);
  if (!ref.surface || IsRectEmpty(&ref.area)) {
    if (ref.surface) cairo_surface_destroy(ref.surface);
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int w = ref.area.right - ref.area.left, h = ref.area.bottom - ref.area.top;
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  // Cairo requires a flush before pixels are touched directly, and the mark_dirty below once they
  // have changed.
  cairo_surface_flush(ref.surface);
  cairo_surface_flush(copy);
  for (int y = 0; y < h; ++y) {
    // Rows are copied singly because the strides may differ. At 4 bytes a pixel, area.left 10 and
    // area.top 5 make row 0 start 5 strides plus 40 bytes in.
    std::memcpy(cairo_image_surface_get_data(copy) + y * cairo_image_surface_get_stride(copy),
                cairo_image_surface_get_data(ref.surface) + (ref.area.top + y) * cairo_image_surface_get_stride(ref.surface) +
                    ref.area.left * 4,
                static_cast<std::size_t>(w) * 4);
  }
  cairo_surface_mark_dirty(copy);
  cairo_surface_destroy(ref.surface);
  const BOOL written = WritePng(copy, path);
  cairo_surface_destroy(copy);
  return written;
}
