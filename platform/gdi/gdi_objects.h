// Pens, brushes and regions as they live in the object table. Fonts are in
// font_object.h, bitmaps in bitmap_object.h, device contexts in
// device_context.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_object_table.h"
#include "platform/gdi/region.h"

namespace dvr {

class PenObject : public GdiObject {
 public:
  explicit PenObject(const LOGPEN& pen) : GdiObject(OBJ_PEN), logPen(pen) {}
  int Style() const { return static_cast<int>(logPen.lopnStyle & PS_STYLE_MASK); }
  int Width() const { return logPen.lopnWidth.x < 1 ? 1 : logPen.lopnWidth.x; }
  LOGPEN logPen;
};

class BrushObject : public GdiObject {
 public:
  explicit BrushObject(const LOGBRUSH& brush) : GdiObject(OBJ_BRUSH), logBrush(brush) {}
  LOGBRUSH logBrush;
  // A pattern brush keeps its own copy of the bitmap's pixels, so the
  // bitmap may be deleted once the brush exists.
  std::vector<std::uint32_t> pattern;
  int patternWidth = 0, patternHeight = 0;
  // The bitmap handle given at creation, reported by GetObject.
  HBITMAP patternBitmap = nullptr;
};

class RegionObject : public GdiObject {
 public:
  RegionObject() : GdiObject(OBJ_REGION) {}
  explicit RegionObject(Region r) : GdiObject(OBJ_REGION), region(std::move(r)) {}
  Region region;
};

}  // namespace dvr
