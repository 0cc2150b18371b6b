/*
 * Measures and draws one image of an image list for the view controls. A null list, a negative
 * index or a failed call ends in false, so callers can go on without an image.
 */
#include "platform/ui/listview/item_images.h"

#include "platform/ui/imagelist/image_list_api.h"

namespace dvr::views {
namespace {

constexpr UINT kDrawTransparent = 0x0001;  // ILD_TRANSPARENT

HIMAGELIST ListOf(HANDLE list) { return reinterpret_cast<HIMAGELIST>(list); }

}  // namespace

bool ImageSize(HANDLE list, int* cx, int* cy) {
  *cx = *cy = 0;
  if (!list) return false;
  if (ImageList_GetIconSize(ListOf(list), cx, cy)) return true;
  *cx = *cy = 0;
  return false;
}

bool DrawImage(HANDLE list, int index, HDC dc, int x, int y) {
  if (!list || index < 0) return false;
  return ImageList_Draw(ListOf(list), index, dc, x, y, kDrawTransparent) != FALSE;
}

}  // namespace dvr::views
