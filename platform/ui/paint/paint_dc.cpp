// Device contexts on windows: GetDC, GetWindowDC, BeginPaint and their ends.
#include <mutex>
#include <unordered_map>

#include "platform/gdi/objects.h"
#include "platform/base/rect_functions.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dc_target.h"
#include "platform/gdi/regions.h"
#include "platform/ui/core/display_port.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/paint/paint_state.h"

namespace dvr::ui {
namespace {

struct WindowDc {
  HWND hwnd;
  HWND top;
  RECT area;  // surface coordinates the DC may draw on
};

std::mutex& DcLock() {
  static std::mutex lock;
  return lock;
}

std::unordered_map<HDC, WindowDc>& Dcs() {
  static std::unordered_map<HDC, WindowDc> dcs;
  return dcs;
}

// A DC on the window's client area (or whole window), limited to `limit`
// (client / window coordinates) when given.
HDC MakeWindowDc(HWND hwnd, bool clientOnly, const Region* limit) {
  cairo_surface_t* surface = nullptr;
  POINT origin{0, 0};
  Region visible;
  HWND top;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow<HDC>(nullptr);
    Window* t = TopLevelOfLocked(w);
    top = t->hwnd;
    surface = SurfaceOfLocked(t);
    if (surface) cairo_surface_reference(surface);
    origin = WindowInSurfaceLocked(w);
    if (clientOnly) {
      const RECT client = ClientInWindowLocked(*w);
      origin.x += client.left;
      origin.y += client.top;
    }
    if (surface) {
      visible = VisibleRegionLocked(w, clientOnly);
      visible.Offset(-origin.x, -origin.y);
      if (limit) visible = visible.Combine(*limit, dvr::Region::Op::And);
    }
  }
  // A window without pixels (message-only, empty, hidden) still gets a
  // working DC that draws nowhere.
  if (!surface) surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  HDC dc = CreateSurfaceDC(surface, origin, visible);
  cairo_surface_destroy(surface);
  if (!dc) return nullptr;
  RECT box = visible.Box();
  OffsetRect(&box, origin.x, origin.y);
  std::lock_guard lock(DcLock());
  Dcs()[dc] = WindowDc{hwnd, top, box};
  return dc;
}

}  // namespace
}  // namespace dvr::ui

using namespace dvr::ui;

HDC GetDC(HWND hwnd) {
  if (!hwnd) return dvr::CreateScreenDC();
  return MakeWindowDc(hwnd, true, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) return dvr::CreateScreenDC();
  return MakeWindowDc(hwnd, false, nullptr);
}

int ReleaseDC(HWND, HDC dc) {
  WindowDc released{};
  {
    std::lock_guard lock(DcLock());
    auto it = Dcs().find(dc);
    if (it == Dcs().end()) {
      // A screen DC from GetDC(NULL) is released too.
      return DeleteDC(dc) ? 1 : 0;
    }
    released = it->second;
    Dcs().erase(it);
  }
  cairo_surface_t* surface = nullptr;
  {
    std::lock_guard lock(UiLock());
    Window* t = FindLocked(released.top);
    if (t && t->paint && t->paint->surface) surface = cairo_surface_reference(t->paint->surface);
  }
  DeleteDC(dc);
  if (surface) {
    if (!IsRectEmpty(&released.area)) Display().SurfacePainted(released.top, surface, released.area);
    cairo_surface_destroy(surface);
  }
  return 1;
}

HWND WindowFromDC(HDC dc) {
  std::lock_guard lock(DcLock());
  auto it = Dcs().find(dc);
  return it == Dcs().end() ? HWND() : it->second.hwnd;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  *paint = PAINTSTRUCT{};
  dvr::Region update;
  bool erase = false, frame = false;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow<HDC>(nullptr);
    PaintState& ps = PaintOfLocked(*w);
    update = ps.update;
    erase = ps.erase;
    frame = ps.frame;
    ps.update = dvr::Region();
    ps.erase = ps.frame = ps.internal = false;
    ++ps.beginPaints;
    // Painting unclipped, the window covers its children there: those that
    // showed or painted since the area was invalidated paint again after it.
    if (!(w->style & WS_CLIPCHILDREN) && !update.Empty())
      InvalidateChildrenLocked(w, update, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
  }
  if (frame) SendMessage(hwnd, WM_NCPAINT, 1, 0);
  HDC dc = dvr::ui::MakeWindowDc(hwnd, true, &update);
  if (!dc) return nullptr;
  paint->hdc = dc;
  paint->rcPaint = update.Box();
  if (erase) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ReleaseDC(hwnd, paint->hdc);
  return TRUE;
}
