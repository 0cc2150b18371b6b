// The controls reach the image list functions through weak references: the
// window layer must not depend on the class library, and a program that
// made an image list has linked the functions that draw it.
#include "platform/ui/listview/item_images.h"

struct _IMAGELIST;
BOOL ImageList_Draw(_IMAGELIST* list, int index, HDC dc, int x, int y, UINT style) __attribute__((weak));
BOOL ImageList_GetIconSize(_IMAGELIST* list, int* cx, int* cy) __attribute__((weak));

namespace dvr::views {
namespace {

constexpr UINT kDrawTransparent = 0x0001;  // ILD_TRANSPARENT

_IMAGELIST* ListOf(HANDLE list) { return reinterpret_cast<_IMAGELIST*>(list); }

}  // namespace

bool ImageSize(HANDLE list, int* cx, int* cy) {
  *cx = *cy = 0;
  if (!list || !ImageList_GetIconSize) return false;
  if (ImageList_GetIconSize(ListOf(list), cx, cy)) return true;
  *cx = *cy = 0;
  return false;
}

bool DrawImage(HANDLE list, int index, HDC dc, int x, int y) {
  if (!list || index < 0 || !ImageList_Draw) return false;
  return ImageList_Draw(ListOf(list), index, dc, x, y, kDrawTransparent) != FALSE;
}

}  // namespace dvr::views
