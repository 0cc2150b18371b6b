// Applying elements to windows: place, size and shape them, or have an
// element's area painted again.
#include <algorithm>

#include "outside/vizedod/vizedod.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/ui.h"

namespace vizedod {
namespace {

BOOL SetShape(HWND window, HRGN region) {
  // The window system owns the region from here on.
  return SetWindowRgn(window, region, TRUE) != 0;
}

BOOL Repaint(HWND window, const RECT* area) { return InvalidateRect(window, area, TRUE); }

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

BOOL Skin::ShapeWindow(int id, HWND window, int set) const {
  const Element* element = Find(id, set);
  if (!element || !IsWindow(window)) return FALSE;
  const RECT& r = element->rect;
  if (!SetWindowPos(window, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                    SWP_NOZORDER | SWP_NOACTIVATE)) {
    return FALSE;
  }
  return SetShape(window, ElementRegion(id, set, true));
}

BOOL Skin::ApplyToWindow(int id, HWND window, int shape, int set) const {
  const Element* element = Find(id, set);
  if (!element || !IsWindow(window)) return FALSE;
  if (shape) return SetShape(window, ElementRegion(id, set, true));
  if (element->look == Look::kWindow) return Repaint(window, nullptr);
  const RECT area = element->textRect ? Union(element->rect, *element->textRect) : element->rect;
  return Repaint(window, &area);
}

}  // namespace vizedod
