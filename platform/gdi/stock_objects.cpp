/*
 * Creates the stock pens, brushes and fonts and a 1x1 bitmap on first request and returns the same
 * handle from then on. GetStockObject has MakeStock build the object for an index, marks it as
 * stock, registers it and caches the handle under a lock. StockBitmap gets the same effect from a
 * static initialiser, which C++ runs once even with several threads.
 */
#include <cstring>
#include <mutex>

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/font_object.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/objects.h"

namespace dvr {
namespace {

LOGFONT MakeLogFont(LONG height, LONG weight, const char* face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  // Copies at most LF_FACESIZE - 1 characters; the zeroed structure supplies the terminator for a
  // longer name.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

std::shared_ptr<GdiObject> MakeStock(int index) {
  auto brush = [](UINT style, COLORREF c) { return std::make_shared<BrushObject>(LOGBRUSH{style, c, 0}); };
  auto pen = [](UINT style, COLORREF c) { return std::make_shared<PenObject>(LOGPEN{style, {1, 0}, c}); };
  auto font = [](LONG h, LONG w, const char* face) { return std::make_shared<FontObject>(MakeLogFont(h, w, face)); };
  switch (index) {
    case WHITE_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return brush(BS_NULL, 0);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return font(16, FW_BOLD, "System");
    // A negative height asks for the character height, a positive one, like the 16 above, for the
    // cell height.
    case DEFAULT_GUI_FONT: return font(-11, FW_NORMAL, "MS Shell Dlg");
    case ANSI_VAR_FONT: return font(-11, FW_NORMAL, "MS Sans Serif");
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return font(-13, FW_NORMAL, "Courier New");
    default: return nullptr;
  }
}

constexpr int kStockCount = 20;

}  // namespace

HBITMAP StockBitmap() {
  static HBITMAP bitmap = [] {
    auto b = BitmapObject::Create(1, 1);
    b->stock = true;
    return static_cast<HBITMAP>(RegisterGdiObject(b));
  }();
  return bitmap;
}

}  // namespace dvr

HGDIOBJ GetStockObject(int index) {
  static std::mutex lock;
  static HGDIOBJ handles[dvr::kStockCount] = {};
  if (index < 0 || index >= dvr::kStockCount) return nullptr;
  std::lock_guard guard(lock);
  if (!handles[index]) {
    auto object = dvr::MakeStock(index);
    // An index within range but without a case gives null and leaves its slot empty.
    if (!object) return nullptr;
    // Set before registration, so the handle does not exist without the mark.
    object->stock = true;
    handles[index] = dvr::RegisterGdiObject(object);
  }
  return handles[index];
}
