/*
 * Implements the DC calls on top of DeviceContext objects that are looked up by handle. Each call
 * resolves its handle first and answers a failure value if that does not work, then reads or
 * changes the object's DcState. Small templates taking a pointer to a DcState member carry most of
 * the getters and setters. Creation binds a DC to a surface and a visible region, and SaveDC,
 * RestoreDC and DeleteDC keep the use counts of the selected objects in step with the states that
 * hold them. The screen's size and surface are shared under one lock.
 */
#include <cstring>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dc_target.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer_context.h"

using dvr::DcState;
using dvr::DeviceContext;
using dvr::LookupGdi;

namespace {

// The returned shared pointer keeps the object alive for the rest of a call, even if its handle is
// unregistered meanwhile.
std::shared_ptr<DeviceContext> Dc(HDC dc) { return LookupGdi<DeviceContext>(dc); }

// lock guards both size and surface. The surface is null until a screen DC is first created, and
// again after each size change.
struct Screen {
  std::mutex lock;
  SIZE size{1280, 1024};
  cairo_surface_t* surface = nullptr;
};
Screen& TheScreen() {
  // Allocated once and never freed, so it stays usable while static objects are destroyed at exit.
  static Screen* screen = new Screen;
  return *screen;
}

// The shared screen surface. Drawing on a screen DC lands here and is seen
// by no one; screen DCs exist for measuring text and device capabilities.
cairo_surface_t* ScreenSurface(SIZE* size) {
  auto& s = TheScreen();
  std::lock_guard guard(s.lock);
  if (!s.surface) s.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.size.cx, s.size.cy);
  *size = s.size;
  return s.surface;
}

// Runs fn on the DC behind the handle and passes on its answer; a handle that does not resolve
// gives FALSE without calling fn.
template <typename F>
BOOL WithDc(HDC dc, F&& fn) {
  auto d = Dc(dc);
  if (!d) return FALSE;
  return fn(*d);
}

}  // namespace

namespace dvr {

HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const Region& visible) {
  // Other cairo surface types are refused, since the raster code works directly on pixels in
  // memory.
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HDC>(
      RegisterGdiObject(std::make_shared<DeviceContext>(DeviceContext::Kind::Surface, surface, origin, visible)));
}

// Moves an existing surface DC to another surface, origin and visible area. Its DcState is not
// reset here, so selected objects and colours carry over. DCs of other kinds are refused.
BOOL SetSurfaceDCArea(HDC dc, cairo_surface_t* surface, POINT origin, const Region& visible) {
  auto d = Dc(dc);
  if (!d || d->kind() != DeviceContext::Kind::Surface || !surface) return FALSE;
  d->SetTarget(surface, origin, visible, nullptr);
  return TRUE;
}

HDC CreateScreenDC() {
  SIZE size;
  // Size and surface are read under the same lock, so the visible region matches the surface it
  // belongs to.
  cairo_surface_t* surface = ScreenSurface(&size);
  return static_cast<HDC>(RegisterGdiObject(std::make_shared<DeviceContext>(
      DeviceContext::Kind::Screen, surface, POINT{0, 0}, Region(RECT{0, 0, size.cx, size.cy}))));
}

void SetScreenSize(int width, int height) {
  auto& s = TheScreen();
  std::lock_guard guard(s.lock);
  // Sizes that are not positive are ignored and the current screen stays.
  if (width <= 0 || height <= 0) return;
  s.size = {width, height};
  if (s.surface) cairo_surface_destroy(s.surface);  // live screen DCs keep their reference
  // Null makes ScreenSurface build one of the new size when the next screen DC is created.
  s.surface = nullptr;
}

SIZE ScreenSize() {
  auto& s = TheScreen();
  std::lock_guard guard(s.lock);
  return s.size;
}

// The result is the visible area cut by the application's clip, or the whole visible area if no
// clip is set.
BOOL GetDCClipRegion(HDC dc, Region* out) {
  auto d = Dc(dc);
  if (!d || !out) return FALSE;
  *out = d->state.clip ? d->Visible().Combine(*d->state.clip, Region::Op::And) : d->Visible();
  return TRUE;
}

}  // namespace dvr

HDC CreateCompatibleDC(HDC reference) {
  // Null is allowed and stands for the screen; any other reference has to resolve.
  if (reference && !Dc(reference)) return nullptr;
  HBITMAP stock = dvr::StockBitmap();
  auto bitmap = LookupGdi<dvr::BitmapObject>(stock);
  auto dc = std::make_shared<DeviceContext>(DeviceContext::Kind::Memory, nullptr, POINT{0, 0}, dvr::Region());
  // The DC starts without a surface and is pointed at the 1 x 1 stock bitmap here. The visible
  // region has to match that size, and state.bitmap has to name the same bitmap as the target.
  dc->SetTarget(bitmap->Surface(), {0, 0}, dvr::Region(RECT{0, 0, 1, 1}), bitmap);
  dc->state.bitmap = stock;
  return static_cast<HDC>(dvr::RegisterGdiObject(dc));
}

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR output, const void*) {
  // The driver name is compared without regard to case. Any other driver needs an output name,
  // which goes to CreatePrinterDC.
  if (driver && strcasecmp(driver, "DISPLAY") == 0) return dvr::CreateScreenDC();
  if (driver && output) return dvr::CreatePrinterDC(output);
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

BOOL DeleteDC(HDC dc) {
  auto d = Dc(dc);
  if (!d) return FALSE;
  auto bitmap = d->TargetBitmap();
  // Clears the mark that ties the bitmap to this DC, so that it can be selected elsewhere. The
  // stock bitmap is left out because memory DCs share it.
  if (bitmap && d->state.bitmap != dvr::StockBitmap()) bitmap->selectedInto = nullptr;
  dvr::ReleaseState(d->state);
  // Each saved state took its own counts in SaveDC, so each has to give them back, or its objects
  // could not be deleted afterwards.
  for (const auto& s : d->saved) dvr::ReleaseState(s);
  dvr::UnregisterGdiObject(dc);
  return TRUE;
}

int SaveDC(HDC dc) {
  auto d = Dc(dc);
  if (!d) return 0;
  d->saved.push_back(d->state);
  // The state now exists twice and both copies refer to the same objects. The extra count keeps an
  // object from being deleted while just a saved copy refers to it.
  dvr::RetainState(d->state);
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int level) {
  auto d = Dc(dc);
  if (!d) return FALSE;
  const int count = static_cast<int>(d->saved.size());
  // Negative levels count back from the newest: with 3 saved, -1 is level 3 and -3 is level 1.
  // Level 0 gives 4 - 0 only if negative, so as it stands it remains 0 and is refused.
  const int target = level < 0 ? count + level + 1 : level;  // the level to return to
  if (target < 1 || target > count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const HBITMAP oldBitmap = d->state.bitmap;
  dvr::ReleaseState(d->state);
  d->state = d->saved[target - 1];
  // States above the target are dropped and give up their counts. With 3 saved and target 1, the
  // second and third are released; the first is skipped because the current state takes over its
  // counts.
  for (int i = target - 1; i < count; ++i)
    if (i != target - 1) dvr::ReleaseState(d->saved[i]);
  // The restored entry goes too, so the same level cannot be restored twice.
  d->saved.resize(target - 1);
  // The restored state's objects were retained when saved; that count now
  // stands for their selection in the current state.
  if (d->kind() == DeviceContext::Kind::Memory && d->state.bitmap != oldBitmap) {
    // The state holds just the bitmap's handle, so the drawing target must be moved by hand: the
    // old bitmap is marked free, the restored one is marked as ours, and surface and visible
    // region follow its size.
    if (auto old = LookupGdi<dvr::BitmapObject>(oldBitmap)) old->selectedInto = nullptr;
    if (auto b = LookupGdi<dvr::BitmapObject>(d->state.bitmap)) {
      b->selectedInto = d.get();
      d->SetTarget(b->Surface(), {0, 0}, dvr::Region(RECT{0, 0, b->Width(), b->Height()}), b);
    }
  }
  return TRUE;
}

int SetMapMode(HDC dc, int mode) {
  auto d = Dc(dc);
  if (!d) return 0;
  if (mode != MM_TEXT && mode != MM_ANISOTROPIC) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int old = d->state.mapMode;
  d->state.mapMode = mode;
  // MM_TEXT maps one unit to one pixel. Resetting the extents here also means that a later switch
  // to MM_ANISOTROPIC starts at 1:1.
  if (mode == MM_TEXT) d->state.windowExt = d->state.viewportExt = {1, 1};
  return old;
}

int GetMapMode(HDC dc) {
  auto d = Dc(dc);
  return d ? d->state.mapMode : 0;
}

namespace {

// Sets or shifts one of the state's points. The previous value goes to old, if given, before the
// change.
BOOL SetPoint(HDC dc, POINT DcState::*member, int x, int y, bool offset, LPPOINT old) {
  return WithDc(dc, [&](DeviceContext& d) {
    POINT& p = d.state.*member;
    if (old) *old = p;
    p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return TRUE;
  });
}

BOOL SetExtent(HDC dc, SIZE DcState::*member, int cx, int cy, LPSIZE old) {
  return WithDc(dc, [&](DeviceContext& d) {
    SIZE& s = d.state.*member;
    // The old extent is reported before the checks, so the caller gets it even when the call has
    // no effect or is refused.
    if (old) *old = s;
    if (d.state.mapMode != MM_ANISOTROPIC) return TRUE;
    if (cx == 0 || cy == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    s = {cx, cy};
    return TRUE;
  });
}

template <typename T>
BOOL GetMember(HDC dc, T DcState::*member, T* out) {
  return WithDc(dc, [&](DeviceContext& d) {
    if (!out) return FALSE;
    *out = d.state.*member;
    return TRUE;
  });
}

}  // namespace

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) { return SetPoint(dc, &DcState::windowOrg, x, y, false, old); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT old) {
  return SetPoint(dc, &DcState::windowOrg, dx, dy, true, old);
}
BOOL GetWindowOrgEx(HDC dc, LPPOINT org) { return GetMember(dc, &DcState::windowOrg, org); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) {
  return SetPoint(dc, &DcState::viewportOrg, x, y, false, old);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old) {
  return SetPoint(dc, &DcState::viewportOrg, dx, dy, true, old);
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT org) { return GetMember(dc, &DcState::viewportOrg, org); }
BOOL SetWindowExtEx(HDC dc, int cx, int cy, LPSIZE old) { return SetExtent(dc, &DcState::windowExt, cx, cy, old); }
BOOL SetViewportExtEx(HDC dc, int cx, int cy, LPSIZE old) {
  return SetExtent(dc, &DcState::viewportExt, cx, cy, old);
}
BOOL GetWindowExtEx(HDC dc, LPSIZE ext) { return GetMember(dc, &DcState::windowExt, ext); }
BOOL GetViewportExtEx(HDC dc, LPSIZE ext) { return GetMember(dc, &DcState::viewportExt, ext); }

BOOL LPtoDP(HDC dc, LPPOINT points, int count) {
  return WithDc(dc, [&](DeviceContext& d) {
    // Null points are accepted when there is nothing to convert.
    if (!points && count > 0) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = d.ToDevice(points[i].x, points[i].y);
    return TRUE;
  });
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count) {
  return WithDc(dc, [&](DeviceContext& d) {
    if (!points && count > 0) return FALSE;
    // Each point is overwritten by its converted value, so the caller's array serves as input and
    // output.
    for (int i = 0; i < count; ++i) points[i] = d.ToLogical(points[i].x, points[i].y);
    return TRUE;
  });
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  // The product of two ints fits in 64 bits, so only the final quotient can be out of range.
  long long product = static_cast<long long>(a) * b;
  // Moving the sign to the product leaves a positive divisor for the rounding below.
  if (c < 0) {
    product = -product;
    c = -c;
  }
  const long long half = c / 2;
  // Half the divisor is added to the magnitude, which rounds halves away from zero: 30 / 4 becomes
  // 32 / 4 = 8, and -30 / 4 becomes -8.
  const long long q = product >= 0 ? (product + half) / c : -((-product + half) / c);
  // -1 is also an ordinary result, as for MulDiv(-1, 1, 1), so it does not prove a failure by
  // itself.
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return static_cast<int>(q);
}

namespace {

// Replaces one attribute and answers its old value. The check runs before the write, so a refused
// value leaves the state as it was.
template <typename T, typename Check>
T SetAttr(HDC dc, T DcState::*member, T value, T failure, Check valid) {
  auto d = Dc(dc);
  if (!d) return failure;
  if (!valid(value)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return failure;
  }
  T old = d->state.*member;
  d->state.*member = value;
  return old;
}

template <typename T>
T GetAttr(HDC dc, T DcState::*member, T failure) {
  auto d = Dc(dc);
  return d ? d->state.*member : failure;
}

auto Any = [](auto) { return true; };

}  // namespace

// Cutting the colour to 24 bits also means that a stored colour can never equal CLR_INVALID, which
// keeps the failure answer distinct.
COLORREF SetTextColor(HDC dc, COLORREF c) { return SetAttr(dc, &DcState::textColor, c & 0xFFFFFF, CLR_INVALID, Any); }
COLORREF GetTextColor(HDC dc) { return GetAttr(dc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF c) { return SetAttr(dc, &DcState::bkColor, c & 0xFFFFFF, CLR_INVALID, Any); }
COLORREF GetBkColor(HDC dc) { return GetAttr(dc, &DcState::bkColor, CLR_INVALID); }
int SetBkMode(HDC dc, int mode) {
  return SetAttr(dc, &DcState::bkMode, mode, 0, [](int m) { return m == TRANSPARENT || m == OPAQUE; });
}
int GetBkMode(HDC dc) { return GetAttr(dc, &DcState::bkMode, 0); }
UINT SetTextAlign(HDC dc, UINT align) { return SetAttr(dc, &DcState::textAlign, align, GDI_ERROR, Any); }
UINT GetTextAlign(HDC dc) { return GetAttr(dc, &DcState::textAlign, GDI_ERROR); }
int SetROP2(HDC dc, int mode) {
  // Valid modes start at 1, so 0 is free to mean failure.
  return SetAttr(dc, &DcState::rop2, mode, 0, [](int m) { return m >= R2_BLACK && m <= R2_WHITE; });
}
int GetROP2(HDC dc) { return GetAttr(dc, &DcState::rop2, 0); }
int SetStretchBltMode(HDC dc, int mode) {
  return SetAttr(dc, &DcState::stretchMode, mode, 0, [](int m) { return m >= BLACKONWHITE && m <= HALFTONE; });
}
int GetStretchBltMode(HDC dc) { return GetAttr(dc, &DcState::stretchMode, 0); }
int SetPolyFillMode(HDC dc, int mode) {
  return SetAttr(dc, &DcState::polyFillMode, mode, 0, [](int m) { return m == ALTERNATE || m == WINDING; });
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old) { return SetPoint(dc, &DcState::brushOrg, x, y, false, old); }

int GetDeviceCaps(HDC dc, int index) {
  auto d = Dc(dc);
  if (!d) return 0;
  // A memory DC reports the screen's size instead of that of its selected bitmap.
  const SIZE size = d->kind() == DeviceContext::Kind::Memory ? dvr::ScreenSize() : d->SurfaceSize();
  const int dpi = dynamic_cast<dvr::PrinterContext*>(d.get()) ? dvr::PrinterContext::kDpi : 96;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case HORZRES: return size.cx;
    case VERTRES: return size.cy;
    // Millimetres are pixels * 25.4 / dpi, scaled by 10 to stay in integers: 1280 pixels at 96 dpi
    // give 325120 / 960, rounded to 339.
    case HORZSIZE: return MulDiv(size.cx, 254, dpi * 10);
    case VERTSIZE: return MulDiv(size.cy, 254, dpi * 10);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    default: return 0;
  }
}
