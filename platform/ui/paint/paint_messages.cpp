// WM_PAINT in the queue: when it is handed out and how it is delivered.
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/regions.h"
#include "platform/kernel/kernel_time.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/paint/paint_state.h"

namespace dvr::ui {

// Makes up WM_PAINT from window state: TakePaintLocked builds a message when NextPaintLocked finds
// a window due. Taking it clears nothing, so the window stays due until BeginPaint or a validation
// settles it. SendPaint delivers the message directly, and two helpers copy regions between GDI
// handles and Region values.
bool TakePaintLocked(ThreadQueue& q, HWND filter, UINT filterMin, UINT filterMax, MSG* out) {
  if (!(filterMin == 0 && filterMax == 0) && (WM_PAINT < filterMin || WM_PAINT > filterMax)) return false;
  Window* w = NextPaintLocked(q, filter);
  if (!w) return false;
  *out = MSG{w->hwnd, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
  return true;
}

bool PaintPendingLocked(ThreadQueue& q) { return NextPaintLocked(q, HWND()) != nullptr; }

LRESULT SendPaint(HWND hwnd) {
  int before = 0;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (!w) return InvalidWindow<LRESULT>(0);
    // The count shows afterwards whether the handler called BeginPaint.
    before = PaintOfLocked(*w).beginPaints;
  }
  LRESULT result = SendMessage(hwnd, WM_PAINT, 0, 0);
  std::lock_guard lock(UiLock());
  // Looked up again, as the handler may have destroyed the window.
  Window* w = FindLocked(hwnd);
  // Without BeginPaint nothing has cleared the update, so it is dropped here, or the window would
  // stay due. Children keep theirs.
  if (w && w->paint && w->paint->beginPaints == before) {
    ValidateLocked(w, nullptr, RDW_NOCHILDREN | RDW_NOERASE | RDW_NOFRAME | RDW_NOINTERNALPAINT);
  }
  return result;
}

bool RegionOfHandle(HRGN handle, Region* out) {
  auto object = LookupGdi<RegionObject>(handle);
  if (!object) return false;
  *out = object->region;
  return true;
}

bool SetRegionOfHandle(HRGN handle, const Region& region) {
  auto object = LookupGdi<RegionObject>(handle);
  if (!object) return false;
  object->region = region;
  return true;
}

}  // namespace dvr::ui
