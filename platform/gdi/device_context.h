// A device context: drawing state plus a target surface.
//
// The target is a cairo RGB24 image surface, an origin (where the DC's
// device point (0,0) lies on the surface) and a visible region in device
// coordinates. A memory DC targets the bitmap selected into it; a window
// DC (given by the paint cycle, dc_target.h) targets a window's backing
// surface with the window's position and visible area; a screen DC targets
// one screen-sized surface shared by the process.
//
// Logical coordinates map to device ones as on Windows:
//   device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg
// with the extents used only in MM_ANISOTROPIC. One thread uses a DC at a
// time.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/font_object.h"
#include "platform/gdi/gdi_objects.h"

namespace dvr {

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0}, viewportOrg{0, 0};
  SIZE windowExt{1, 1}, viewportExt{1, 1};
  POINT position{0, 0};
  POINT brushOrg{0, 0};
  std::optional<Region> clip;  // device coordinates; none = no clip region
};

class DeviceContext : public GdiObject {
 public:
  enum class Kind { Memory, Screen, Surface };

  DeviceContext(Kind kind, cairo_surface_t* surface, POINT origin, Region visible);
  ~DeviceContext() override;

  Kind kind() const { return kind_; }
  DcState state;
  std::vector<DcState> saved;

  // Replaces the target (the paint cycle moves a window; a memory DC gets
  // a new bitmap). Takes a reference on the surface.
  void SetTarget(cairo_surface_t* surface, POINT origin, Region visible, std::shared_ptr<BitmapObject> bitmap);
  const Region& Visible() const { return visible_; }
  POINT Origin() const { return origin_; }
  std::shared_ptr<BitmapObject> TargetBitmap() const { return bitmap_; }
  SIZE SurfaceSize() const;

  POINT ToDevice(int x, int y) const;
  POINT ToLogical(int x, int y) const;
  // A logical rectangle in device coordinates, normalised (left <= right).
  RECT ToDevice(const RECT& r) const;
  // Horizontal and vertical scale of logical to device lengths.
  double ScaleX() const;
  double ScaleY() const;
  // Where drawing may land, in surface pixels.
  Region SurfaceClip() const;

  // Brackets one drawing operation: pixel access and, on demand, a cairo
  // context clipped to SurfaceClip with anti-aliasing off and the device
  // origin at the surface's origin point.
  class Paint {
   public:
    Paint(DeviceContext& dc, bool willWrite);
    ~Paint();
    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;
    const PixelView& View() const { return view_; }
    const Region& Clip() const { return clip_; }
    POINT Origin() const { return dc_.origin_; }
    cairo_t* Cairo();

   private:
    DeviceContext& dc_;
    bool write_;
    std::optional<BitmapObject::Access> access_;
    PixelView view_;
    Region clip_;
    cairo_t* cr_ = nullptr;
  };

  std::shared_ptr<PenObject> Pen() const;
  std::shared_ptr<BrushObject> Brush() const;
  std::shared_ptr<FontObject> Font() const;

 private:
  Kind kind_;
  cairo_surface_t* surface_ = nullptr;
  POINT origin_{0, 0};
  Region visible_;
  std::shared_ptr<BitmapObject> bitmap_;
};

// Counts the objects of a state as selected (kept from deletion) or no
// longer selected.
void RetainState(const DcState& state);
void ReleaseState(const DcState& state);

}  // namespace dvr
