/*
 * Implements the region and clipping calls on top of the Region value class. Each call turns its
 * handles into shared objects, works on the region inside and answers its kind or a failure value.
 * The clipping calls share dc->state.clip, an optional region in device coordinates; when it is
 * unset, only the visible area limits drawing. FillRgn and FrameRgn are built from the public
 * calls, with temporary region handles where a shape has to be worked out.
 */
#include <cstring>
#include <vector>

#include "platform/base/errors.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/regions.h"

using namespace dvr;

namespace {

// Gives null when the handle names no region; the callers then return their failure value and
// leave the last error as it is.
std::shared_ptr<RegionObject> Rgn(HRGN h) { return LookupGdi<RegionObject>(h); }

HRGN NewRegion(Region r) { return static_cast<HRGN>(RegisterGdiObject(std::make_shared<RegionObject>(std::move(r)))); }

// Region treats reversed edges as empty, so corners given in any order are sorted first:
// (30,20,10,5) becomes (10,5,30,20).
RECT Ordered(int l, int t, int r, int b) {
  return {l < r ? l : r, t < b ? t : b, l < r ? r : l, t < b ? b : t};
}

// A clip may reach past the visible area, so the answer describes only the part where drawing can
// land.
int Kind(const std::optional<Region>& clip, const Region& visible) {
  return (clip ? visible.Combine(*clip, Region::Op::And) : visible).Kind();
}

// The clip region a DC has before any IntersectClipRect: its whole
// visible area, in device coordinates.
Region ClipOrVisible(DeviceContext& dc) { return dc.state.clip ? *dc.state.clip : dc.Visible(); }

}  // namespace

HRGN CreateRectRgn(int l, int t, int r, int b) { return NewRegion(Region(Ordered(l, t, r, b))); }

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) { return NewRegion(Region::Ellipse(Ordered(l, t, r, b))); }

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
  auto d = Rgn(dest), ra = Rgn(a);
  if (!d || !ra) return ERROR;
  if (mode == RGN_COPY) {
    d->region = ra->region;
    return d->region.Kind();
  }
  // Looked up only after the copy case, so `b` may be null with RGN_COPY; FrameRgn relies on this.
  auto rb = Rgn(b);
  if (!rb) return ERROR;
  Region::Op op;
  switch (mode) {
    case RGN_AND: op = Region::Op::And; break;
    case RGN_OR: op = Region::Op::Or; break;
    case RGN_XOR: op = Region::Op::Xor; break;
    case RGN_DIFF: op = Region::Op::Diff; break;
    // Returns before anything is stored, so an unknown mode leaves `dest` as it was.
    default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
  }
  // Combine builds a new region before the assignment, which is why `dest` can also be an operand.
  d->region = ra->region.Combine(rb->region, op);
  return d->region.Kind();
}

int OffsetRgn(HRGN region, int dx, int dy) {
  auto r = Rgn(region);
  if (!r) return ERROR;
  r->region.Offset(dx, dy);
  return r->region.Kind();
}

BOOL SetRectRgn(HRGN region, int l, int t, int r, int b) {
  auto rg = Rgn(region);
  if (!rg) return FALSE;
  // Replaces the contents behind the handle, so the handle itself stays valid.
  rg->region = Region(Ordered(l, t, r, b));
  return TRUE;
}

BOOL PtInRegion(HRGN region, int x, int y) {
  auto r = Rgn(region);
  return r && r->region.Contains(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  auto r = Rgn(region);
  if (!r || !rect) return FALSE;
  // Intersects expects left < right and top < bottom, hence the sorting.
  return r->region.Intersects(Ordered(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = Rgn(a), rb = Rgn(b);
  // ERROR is 0, so a bad handle reads as not equal.
  if (!ra || !rb) return ERROR;
  return ra->region == rb->region;
}

int GetRgnBox(HRGN region, LPRECT box) {
  auto r = Rgn(region);
  if (!r || !box) return ERROR;
  *box = r->region.Box();
  return r->region.Kind();
}

DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data) {
  auto r = Rgn(region);
  if (!r) return 0;
  const auto rects = r->region.Rects();
  const DWORD rectBytes = static_cast<DWORD>(rects.size() * sizeof(RECT));
  const DWORD needed = sizeof(RGNDATAHEADER) + rectBytes;
  // Nothing is written to a buffer that is too small; the caller learns the size and can call
  // again.
  if (!data || size < needed) return needed;
  data->rdh = {sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()), rectBytes, r->region.Box()};
  // An empty region still yields a header, with a count of 0; its vector may have a null data
  // pointer, which memcpy must not be given.
  if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), rectBytes);
  return needed;
}

int SelectClipRgn(HDC dcHandle, HRGN region) { return ExtSelectClipRgn(dcHandle, region, RGN_COPY); }

int ExtSelectClipRgn(HDC dcHandle, HRGN region, int mode) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return ERROR;
  // Only RGN_COPY gives a null region a meaning, the removal of the clip; the other modes need an
  // operand.
  if (!region) {
    if (mode != RGN_COPY) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return ERROR;
    }
    dc->state.clip.reset();
    return dc->Visible().Kind();
  }
  auto r = Rgn(region);
  if (!r) return ERROR;
  // The clip is a copy, so changing or deleting the caller's region later does not affect it.
  Region given = r->region;
  switch (mode) {
    // Copying stores the region uncut, even where it lies outside the visible area. The other
    // modes start from the current clip or, without one, from the visible area.
    case RGN_COPY: dc->state.clip = given; break;
    case RGN_AND: dc->state.clip = ClipOrVisible(*dc).Combine(given, Region::Op::And); break;
    case RGN_OR: dc->state.clip = ClipOrVisible(*dc).Combine(given, Region::Op::Or); break;
    case RGN_XOR: dc->state.clip = ClipOrVisible(*dc).Combine(given, Region::Op::Xor); break;
    case RGN_DIFF: dc->state.clip = ClipOrVisible(*dc).Combine(given, Region::Op::Diff); break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
  }
  return Kind(dc->state.clip, dc->Visible());
}

int IntersectClipRect(HDC dcHandle, int l, int t, int r, int b) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return ERROR;
  // The rectangle is mapped now and kept in device units, so a later change of the mapping does
  // not move the clip.
  dc->state.clip = ClipOrVisible(*dc).Intersect(dc->ToDevice(RECT{l, t, r, b}));
  return Kind(dc->state.clip, dc->Visible());
}

int ExcludeClipRect(HDC dcHandle, int l, int t, int r, int b) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return ERROR;
  dc->state.clip = ClipOrVisible(*dc).Combine(Region(dc->ToDevice(RECT{l, t, r, b})), Region::Op::Diff);
  return Kind(dc->state.clip, dc->Visible());
}

int OffsetClipRgn(HDC dcHandle, int dx, int dy) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return ERROR;
  // Without a clip there is nothing to move, and the kind of the visible area is the answer.
  if (dc->state.clip) {
    // The shift comes in logical units. Mapping a rectangle from the origin to (dx, dy) and
    // subtracting its edges gives the distance in device units, with the origin's own offset
    // cancelled out.
    const RECT d = dc->ToDevice(RECT{0, 0, dx, dy});
    dc->state.clip->Offset(dx < 0 ? -(d.right - d.left) : d.right - d.left, dy < 0 ? -(d.bottom - d.top) : d.bottom - d.top);
  }
  return Kind(dc->state.clip, dc->Visible());
}

int GetClipBox(HDC dcHandle, LPRECT box) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc || !box) return ERROR;
  const Region area = dc->state.clip ? dc->Visible().Combine(*dc->state.clip, Region::Op::And) : dc->Visible();
  const RECT d = area.Box();
  // Mapping back can swap the corners when an axis runs the other way, so the result is sorted
  // before it is stored.
  const POINT a = dc->ToLogical(d.left, d.top), b = dc->ToLogical(d.right, d.bottom);
  *box = Ordered(a.x, a.y, b.x, b.y);
  return area.Kind();
}

int GetClipRgn(HDC dcHandle, HRGN region) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  auto r = Rgn(region);
  if (!dc || !r) return -1;
  if (!dc->state.clip) return 0;
  // Hands out the stored clip itself, not cut to the visible area as in GetClipBox.
  r->region = *dc->state.clip;
  return 1;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  // Even an empty region needs room for its header, so 0 can only mean a bad handle. An empty
  // region paints nothing and succeeds.
  if (size == 0) return FALSE;
  std::vector<BYTE> data(size);
  auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
  if (GetRegionData(region, size, rgn) == 0) return FALSE;
  const RECT* rects = reinterpret_cast<const RECT*>(rgn->Buffer);
  for (DWORD i = 0; i < rgn->rdh.nCount; ++i) {
    // A failure part way leaves the rectangles already filled on the DC.
    if (!FillRect(dc, &rects[i], brush)) return FALSE;
  }
  return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  if (!Rgn(region) || width < 1 || height < 1) return FALSE;
  // The inside: the points whose neighbours `width` across and `height`
  // down, both ways, are in the region too.
  HRGN inside = CreateRectRgn(0, 0, 0, 0);
  HRGN moved = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(inside, region, nullptr, RGN_COPY);
  const int shifts[4][2] = {{width, 0}, {-width, 0}, {0, height}, {0, -height}};
  for (const auto& s : shifts) {
    // Starts again from the original each time; otherwise the shifts would add up.
    CombineRgn(moved, region, nullptr, RGN_COPY);
    OffsetRgn(moved, s[0], s[1]);
    // Each pass keeps the points whose neighbour on one side is in the region. For a row [1,7) and
    // width 1 the shifts give [2,8) and [0,6), which leave [2,6), so columns 1 and 6 become the
    // frame.
    CombineRgn(inside, inside, moved, RGN_AND);
  }
  HRGN frame = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(frame, region, inside, RGN_DIFF);
  const BOOL ok = FillRgn(dc, frame, brush);
  // The three temporary regions are deleted whether or not the fill succeeded.
  DeleteObject(frame);
  DeleteObject(moved);
  DeleteObject(inside);
  return ok;
}
