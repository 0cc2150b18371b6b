/*
 * Maps logical coordinates to surface pixels and brackets each drawing operation on the target. A
 * point takes two steps: the window and viewport mapping gives device coordinates, then origin_
 * moves these onto the surface. SurfaceClip joins the visible area, the DC's clip region and the
 * surface bounds, and a Paint takes that clip once, at its start. So settle state and target
 * before making a Paint, and end it before the target is replaced.
 */
#include "platform/gdi/device_context.h"

#include <algorithm>

#include "platform/gdi/objects.h"
#include "platform/gdi/dc.h"

namespace dvr {

namespace {
void AddSelections(HGDIOBJ handle, int delta) {
  if (!handle) return;
  if (auto object = LookupGdiObject(handle)) object->selections += delta;
}
void AddSelections(const DcState& s, int delta) {
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(s.pen), static_cast<HGDIOBJ>(s.brush), static_cast<HGDIOBJ>(s.font),
                    static_cast<HGDIOBJ>(s.bitmap)})
    AddSelections(h, delta);
}
}  // namespace

void RetainState(const DcState& s) { AddSelections(s, 1); }
void ReleaseState(const DcState& s) { AddSelections(s, -1); }

DeviceContext::DeviceContext(Kind kind, cairo_surface_t* surface, POINT origin, Region visible)
    : GdiObject(kind == Kind::Memory ? OBJ_MEMDC : OBJ_DC), kind_(kind) {
  state.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  state.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  state.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  RetainState(state);
  SetTarget(surface, origin, std::move(visible), nullptr);
}

DeviceContext::~DeviceContext() {
  if (surface_) cairo_surface_destroy(surface_);
}

void DeviceContext::SetTarget(cairo_surface_t* surface, POINT origin, Region visible,
                              std::shared_ptr<BitmapObject> bitmap) {
  // The new reference is taken before the old one is dropped: when a window only moves, both can
  // be the same surface, and the reverse order could free it.
  if (surface) cairo_surface_reference(surface);
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = surface;
  origin_ = origin;
  visible_ = std::move(visible);
  bitmap_ = std::move(bitmap);
}

SIZE DeviceContext::SurfaceSize() const {
  if (!surface_) return {0, 0};
  return {cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_)};
}

POINT DeviceContext::ToDevice(int x, int y) const {
  const auto& s = state;
  if (s.mapMode != MM_ANISOTROPIC) return {x - s.windowOrg.x + s.viewportOrg.x, y - s.windowOrg.y + s.viewportOrg.y};
  // With windowOrg 10, windowExt 2, viewportExt 3 and viewportOrg 5, x = 14 becomes 4 * 3 / 2 + 5
  // = 11.
  return {MulDiv(x - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx) + s.viewportOrg.x,
          MulDiv(y - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy) + s.viewportOrg.y};
}

// Rounding means this need not undo ToDevice: with windowExt 3, viewportExt 1 and origins 0,
// logical 4 becomes device 1, which comes back as 3.
POINT DeviceContext::ToLogical(int x, int y) const {
  const auto& s = state;
  if (s.mapMode != MM_ANISOTROPIC) return {x - s.viewportOrg.x + s.windowOrg.x, y - s.viewportOrg.y + s.windowOrg.y};
  return {MulDiv(x - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x,
          MulDiv(y - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y};
}

RECT DeviceContext::ToDevice(const RECT& r) const {
  POINT a = ToDevice(r.left, r.top), b = ToDevice(r.right, r.bottom);
  // Extents of opposite sign flip an axis: with windowExt.cy 1 and viewportExt.cy -1, top 0 and
  // bottom 10 become 0 and -10, so they change places.
  if (a.x > b.x) std::swap(a.x, b.x);
  if (a.y > b.y) std::swap(a.y, b.y);
  return {a.x, a.y, b.x, b.y};
}

double DeviceContext::ScaleX() const {
  if (state.mapMode != MM_ANISOTROPIC) return 1;
  return static_cast<double>(state.viewportExt.cx) / state.windowExt.cx;
}

double DeviceContext::ScaleY() const {
  if (state.mapMode != MM_ANISOTROPIC) return 1;
  return static_cast<double>(state.viewportExt.cy) / state.windowExt.cy;
}

Region DeviceContext::SurfaceClip() const {
  if (!state.clip && visible_.Kind() == SIMPLEREGION) {
    // The common case, one rectangle, without region arithmetic: every
    // drawing call asks.
    const RECT v = visible_.Box();
    const SIZE size = SurfaceSize();
    // A visible area (0,0)-(4,4) with origin (3,2) on a 10 x 10 surface gives (3,2)-(7,6).
    return Region(RECT{std::max<LONG>(v.left + origin_.x, 0), std::max<LONG>(v.top + origin_.y, 0),
                       std::min<LONG>(v.right + origin_.x, size.cx), std::min<LONG>(v.bottom + origin_.y, size.cy)});
  }
  // Both regions are in device coordinates, so they are cut before the move to surface pixels.
  Region r = state.clip ? visible_.Combine(*state.clip, Region::Op::And) : visible_;
  r.Offset(origin_.x, origin_.y);
  const SIZE size = SurfaceSize();
  return r.Intersect(RECT{0, 0, size.cx, size.cy});
}

std::shared_ptr<PenObject> DeviceContext::Pen() const { return LookupGdi<PenObject>(state.pen); }
std::shared_ptr<BrushObject> DeviceContext::Brush() const { return LookupGdi<BrushObject>(state.brush); }
std::shared_ptr<FontObject> DeviceContext::Font() const { return LookupGdi<FontObject>(state.font); }

DeviceContext::Paint::Paint(DeviceContext& dc, bool willWrite) : dc_(dc), write_(willWrite) {
  clip_ = dc.SurfaceClip();
  if (dc.bitmap_) {
    access_.emplace(*dc.bitmap_, willWrite);
    view_ = access_->View();
  } else if (dc.surface_) {
    cairo_surface_flush(dc.surface_);
    view_ = {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(dc.surface_)),
             cairo_image_surface_get_stride(dc.surface_) / 4, cairo_image_surface_get_width(dc.surface_),
             cairo_image_surface_get_height(dc.surface_)};
  }
}

DeviceContext::Paint::~Paint() {
  // The context ends while access_ still holds the bitmap, so cairo's drawing is in the pixels
  // before DIB bits are written back.
  if (cr_) {
    cairo_destroy(cr_);
    cairo_surface_flush(dc_.surface_);
  }
  if (write_ && dc_.surface_ && !dc_.bitmap_) cairo_surface_mark_dirty(dc_.surface_);
  // access_ (declared earlier) ends after this body and writes DIB bits back.
}

cairo_t* DeviceContext::Paint::Cairo() {
  if (cr_) return cr_;
  cr_ = cairo_create(dc_.surface_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  cairo_new_path(cr_);
  // clip_ is already in surface pixels, so its rectangles go in before the translate below. An
  // empty clip leaves an empty path, and cairo_clip then shuts out all drawing.
  for (const Region::Band& band : clip_.Bands())
    for (const Region::Span& span : band.spans)
      cairo_rectangle(cr_, span.left, band.top, span.right - span.left, band.bottom - band.top);
  cairo_clip(cr_);
  cairo_translate(cr_, dc_.origin_.x, dc_.origin_.y);
  return cr_;
}

}  // namespace dvr
