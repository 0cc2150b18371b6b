/*
 * Creates pens, brushes and fonts, and selects, queries and deletes GDI objects by handle. The
 * creation calls copy the caller's description, normalise it and put the new object in the shared
 * handle table; the plain variants only fill in a LOGPEN, LOGBRUSH or LOGFONT and pass it to the
 * Indirect form, where the checks are. SelectObject swaps a handle in the DC's state and moves one
 * selection count from the old object to the new one. DeleteObject relies on that count, so a path
 * that changes the selected handles has to keep both in step.
 */
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/base/errors.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/regions.h"

using namespace dvr;

namespace {

// The table receives the shared pointer, and the caller gets only a typed handle.
template <typename T>
T Register(std::shared_ptr<GdiObject> object) {
  return static_cast<T>(RegisterGdiObject(std::move(object)));
}

bool IsSelectable(int type) { return type == OBJ_PEN || type == OBJ_BRUSH || type == OBJ_FONT || type == OBJ_BITMAP; }

// Makes the bitmap the DC's drawing surface. A null answer means refusal, and nothing has changed
// by then. selectedInto ties an ordinary bitmap to one DC; selecting it again into that same DC is
// allowed.
HGDIOBJ SelectBitmap(DeviceContext& dc, HGDIOBJ handle, const std::shared_ptr<BitmapObject>& bitmap) {
  if (dc.kind() != DeviceContext::Kind::Memory || (bitmap->selectedInto && bitmap->selectedInto != &dc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HBITMAP old = dc.state.bitmap;
  if (auto previous = LookupGdi<BitmapObject>(old); previous && previous != bitmap) previous->selectedInto = nullptr;
  // A stock bitmap is never tied to a DC, so several memory DCs can hold it at once.
  if (!bitmap->stock) bitmap->selectedInto = &dc;
  dc.state.bitmap = static_cast<HBITMAP>(handle);
  // Origin and region start afresh with the new surface: the region covers the whole bitmap,
  // whatever the size of the previous one.
  dc.SetTarget(bitmap->Surface(), {0, 0}, Region(RECT{0, 0, bitmap->Width(), bitmap->Height()}), bitmap);
  return old;
}

}  // namespace

HPEN CreatePenIndirect(const LOGPEN* pen) {
  // Only the style bits are compared, so other flags in lopnStyle do not cause a refusal.
  if (!pen || (pen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGPEN p = *pen;
  // The top byte of a COLORREF is dropped: 0x020000FF is stored as 0x000000FF, plain red.
  p.lopnColor &= 0xFFFFFF;
  p.lopnWidth.y = 0;
  if (p.lopnWidth.x < 0) p.lopnWidth.x = 0;
  return Register<HPEN>(std::make_shared<PenObject>(p));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN p{static_cast<UINT>(style), {width, 0}, color};
  return CreatePenIndirect(&p);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH b{BS_SOLID, color, 0};
  return CreateBrushIndirect(&b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  // A negative hatch becomes a huge unsigned value here and so fails the upper bound check in
  // CreateBrushIndirect.
  LOGBRUSH b{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
  return CreateBrushIndirect(&b);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  // For BS_PATTERN the lbHatch field carries the bitmap handle instead of a hatch index.
  LOGBRUSH b{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
  return CreateBrushIndirect(&b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush) {
  if (!logBrush) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGBRUSH lb = *logBrush;
  lb.lbColor &= 0xFFFFFF;
  // The brush enters the table only at the end, so an early return below just drops it and leaves
  // no handle behind.
  auto brush = std::make_shared<BrushObject>(lb);
  switch (lb.lbStyle) {
    case BS_SOLID:
    case BS_NULL: break;
    case BS_HATCHED:
      if (lb.lbHatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      break;
    case BS_PATTERN: {
      auto bitmap = LookupGdi<BitmapObject>(reinterpret_cast<HGDIOBJ>(lb.lbHatch));
      if (!bitmap) return nullptr;
      BitmapObject::Access access(*bitmap, false);
      const PixelView& v = access.View();
      brush->patternWidth = v.width;
      brush->patternHeight = v.height;
      brush->patternBitmap = reinterpret_cast<HBITMAP>(lb.lbHatch);
      // Rows are copied one at a time because the view's stride may exceed its width. The pattern
      // ends up packed: pixel (x, y) is at y * patternWidth + x.
      for (int y = 0; y < v.height; ++y) brush->pattern.insert(brush->pattern.end(), v.Row(y), v.Row(y) + v.width);
      break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
  return Register<HBRUSH>(brush);
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Register<HFONT>(std::make_shared<FontObject>(*font));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // Compared with zero before narrowing: a flag of 256 cast straight to BYTE would become 0 and
  // lose the italic.
  lf.lfItalic = static_cast<BYTE>(italic != 0);
  lf.lfUnderline = static_cast<BYTE>(underline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // The struct starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
  // terminated; a longer one is cut.
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

// The stock test comes before the selection test, so a stock object answers TRUE even while a DC
// holds it. DC handles are refused as invalid.
BOOL DeleteObject(HGDIOBJ handle) {
  auto object = LookupGdiObject(handle);
  if (!object || object->Type() == OBJ_DC || object->Type() == OBJ_MEMDC) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (object->stock) return TRUE;
  if (object->selections > 0) return FALSE;
  return UnregisterGdiObject(handle) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ handle) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return nullptr;
  auto object = LookupGdiObject(handle);
  if (!object) return nullptr;
  // A region becomes the clip and is not held by the DC, so its selection count stays as it is.
  if (object->Type() == OBJ_REGION) {
    const int kind = SelectClipRgn(dcHandle, static_cast<HRGN>(handle));
    // The region kind travels as a small number in the handle: SIMPLEREGION comes back as the
    // handle value 2.
    return kind == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
  }
  if (!IsSelectable(object->Type())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HGDIOBJ old = nullptr;
  switch (object->Type()) {
    case OBJ_PEN: old = std::exchange(dc->state.pen, static_cast<HPEN>(handle)); break;
    case OBJ_BRUSH: old = std::exchange(dc->state.brush, static_cast<HBRUSH>(handle)); break;
    case OBJ_FONT: old = std::exchange(dc->state.font, static_cast<HFONT>(handle)); break;
    case OBJ_BITMAP:
      old = SelectBitmap(*dc, handle, std::static_pointer_cast<BitmapObject>(object));
      // On refusal the DC still holds its former bitmap, so the counts below must not move.
      if (!old) return nullptr;
      break;
  }
  // Selecting the object that is already current raises its count and lowers it again, say 1, 2,
  // 1, so the net count is right.
  object->selections++;
  if (auto previous = LookupGdiObject(old)) previous->selections--;
  return old;
}

DWORD GetObjectType(HGDIOBJ handle) {
  auto object = LookupGdiObject(handle);
  return object ? static_cast<DWORD>(object->Type()) : 0;
}

// The handle returned is the one the DC is using; asking for it does not change the selection
// count.
HGDIOBJ GetCurrentObject(HDC dcHandle, UINT type) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

namespace {

// Without a buffer, size is ignored and the needed size returned. A buffer that is too small gets
// nothing, not a truncated copy.
template <typename T>
int CopyOut(const T& value, int size, LPVOID buffer) {
  if (!buffer) return static_cast<int>(sizeof(T));
  if (size < static_cast<int>(sizeof(T))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, &value, sizeof(T));
  return static_cast<int>(sizeof(T));
}

// The size passed in decides the answer for a DIB section: below sizeof(DIBSECTION) it yields a
// plain BITMAP, so a query with size 0 and no buffer reports the BITMAP size.
int BitmapInfo(BitmapObject& b, int size, LPVOID buffer) {
  // Other bitmaps are described as 32 bits per pixel without a pixel pointer: a width of 100 gives
  // 400 bytes per row.
  BITMAP bm{0, b.Width(), b.Height(), b.Width() * 4, 1, 32, nullptr};
  if (b.IsDib()) {
    bm.bmWidthBytes = b.DibStride();
    bm.bmBitsPixel = b.DibHeader().biBitCount;
    bm.bmBits = b.DibBits();
    if (size >= static_cast<int>(sizeof(DIBSECTION))) {
      DIBSECTION ds{};
      ds.dsBm = bm;
      ds.dsBmih = b.DibHeader();
      return CopyOut(ds, size, buffer);
    }
  }
  return CopyOut(bm, size, buffer);
}

}  // namespace

int GetObject(HGDIOBJ handle, int size, LPVOID buffer) {
  auto object = LookupGdiObject(handle);
  if (!object) return 0;
  switch (object->Type()) {
    case OBJ_PEN: return CopyOut(static_cast<PenObject&>(*object).logPen, size, buffer);
    case OBJ_BRUSH: {
      auto& brush = static_cast<BrushObject&>(*object);
      LOGBRUSH lb = brush.logBrush;
      if (lb.lbStyle == BS_PATTERN) lb.lbHatch = reinterpret_cast<ULONG_PTR>(brush.patternBitmap);
      return CopyOut(lb, size, buffer);
    }
    case OBJ_FONT: return CopyOut(static_cast<FontObject&>(*object).logFont, size, buffer);
    case OBJ_BITMAP: return BitmapInfo(static_cast<BitmapObject&>(*object), size, buffer);
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}
