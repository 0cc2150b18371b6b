/*
 * Builds the picture in memory from the windows' own cairo surfaces and writes it as a PNG. The
 * visible windows are listed under the UI lock, but drawn after it is released. Each entry
 * therefore carries a surface reference, which keeps the pixels alive if the window goes meanwhile
 * and is dropped once drawn.
 */
#include "platform/display/screen_picture.h"

#include <cairo.h>

#include <optional>
#include <vector>

#include "platform/base/rect_functions.h"
#include "platform/display/backend.h"
#include "platform/kernel/thread.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/window/window_tree.h"

namespace dvr::display {
namespace {

// A visible top-level window as the screen shows it: its picture, where
// it stands and the pixels its shape keeps.
struct ShownWindow {
  cairo_surface_t* surface = nullptr;  // referenced
  RECT screen{};
  std::optional<Region> shape;  // window coordinates
};

// This process's visible top-level windows, the lowest first.
std::vector<ShownWindow> ShownWindowsBottomUp() {
  std::vector<ShownWindow> shown;
  std::lock_guard lock(ui::UiLock());
  const std::vector<HWND>& tops = ui::TopLevelLocked();
  // The list runs from the topmost window down; walking it backwards lets higher windows be drawn
  // over lower ones.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    ui::Window* w = ui::FindLocked(*it);
    if (!w || w->messageOnly || w->destroying || !(w->style & WS_VISIBLE)) continue;
    cairo_surface_t* s = ui::SurfaceOfLocked(w);
    if (!s) continue;
    ShownWindow window;
    window.surface = cairo_surface_reference(s);
    window.screen = w->rect;
    if (w->paint) window.shape = w->paint->shape;
    shown.push_back(std::move(window));
  }
  return shown;
}

void Draw(cairo_t* cr, const ShownWindow& w, const RECT& area) {
  cairo_surface_flush(w.surface);
  // A clip can only shrink, so without the save and restore the next window would show only where
  // it overlaps this one.
  cairo_save(cr);
  // A window at screen x 150 in an area starting at 100 lands at 50; a negative offset is cut at
  // the picture's edge.
  const int x = w.screen.left - area.left, y = w.screen.top - area.top;
  if (w.shape) {
    // The rectangles form one path, so the clip is their union; an empty shape shows nothing.
    for (const RECT& r : w.shape->Rects()) cairo_rectangle(cr, x + r.left, y + r.top, r.right - r.left, r.bottom - r.top);
  } else {
    cairo_rectangle(cr, x, y, w.screen.right - w.screen.left, w.screen.bottom - w.screen.top);
  }
  cairo_clip(cr);
  cairo_set_source_surface(cr, w.surface, x, y);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace
}  // namespace dvr::display

BOOL dvr::SaveScreenPng(const RECT& area, const char* path) {
  using namespace dvr::display;
  if (!path || !*path || IsRectEmpty(&area)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Comes before the windows are gathered, so that their surfaces already hold these paints when
  // drawn.
  EnumWindows(
      [](HWND top, LPARAM) {
        if (GetWindowThreadProcessId(top, nullptr) == GetCurrentThreadId() && IsWindowVisible(top)) UpdateWindow(top);
        return TRUE;
      },
      0);
  cairo_surface_t* screen =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.right - area.left, area.bottom - area.top);
  cairo_t* cr = cairo_create(screen);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  for (const ShownWindow& w : ShownWindowsBottomUp()) {
    Draw(cr, w, area);
    cairo_surface_destroy(w.surface);
  }
  cairo_destroy(cr);
  const BOOL written = WritePng(screen, path);
  cairo_surface_destroy(screen);
  return written;
}
