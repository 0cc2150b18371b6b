// Image lists over the drawing layer's bitmaps. The list's pixels live in
// memory (the truth); its two bitmaps are refreshed from them after every
// change, so IMAGEINFO and drawing always see the current images.
#include "platform/ui/imagelist/image_list_api.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/base/errors.h"
#include "platform/gdi/gdi.h"

namespace {

using Pixels = std::vector<std::uint32_t>;  // 0x00RRGGBB, rows top-down

// `image` and `mask` are laid out by capacity, not by count, so a row is capacity * cx pixels long
// and places from `count` on are spare. The list owns both bitmaps; they go with the last
// shared_ptr to it.
struct ImageList {
  int cx = 0, cy = 0, grow = 1, count = 0, capacity = 0;
  bool masked = false;
  COLORREF bk = CLR_NONE;
  Pixels image, mask;  // capacity * cx columns, cy rows
  HBITMAP imageBitmap = nullptr, maskBitmap = nullptr;

  int Columns() const { return capacity * cx; }
  ~ImageList() {
    if (imageBitmap) ::DeleteObject(imageBitmap);
    if (maskBitmap) ::DeleteObject(maskBitmap);
  }
};

// The lock guards the table and `next` only, not the contents of the lists.
struct Registry {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<ImageList>> lists;
  // Numbers are never reused, so a stale handle stays refused.
  std::uintptr_t next = 0x4000;
};

// The registry is never destroyed, so it can still be used while static objects are torn down at
// exit.
Registry& Lists() {
  static auto* registry = new Registry;
  return *registry;
}

// The caller gets a share in the list, so an ImageList_Destroy on another thread cannot free it in
// the middle of a call.
std::shared_ptr<ImageList> Find(HIMAGELIST handle) {
  auto& r = Lists();
  std::lock_guard lock(r.lock);
  auto it = r.lists.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it != r.lists.end()) return it->second;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

// The negative height is what makes the rows run top-down, matching the order in Pixels.
BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  return info;
}

// Copies pixels into a bitmap of the same size.
void Store(HBITMAP bitmap, const Pixels& pixels, int width, int height) {
  const BITMAPINFO info = TopDown32(width, height);
  ::SetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
}

// Reads a whole bitmap; false when it is no bitmap.
bool Load(HBITMAP bitmap, Pixels* pixels, int* width, int* height) {
  // GetObject fills in fewer bytes, or none, for a handle that is not a bitmap.
  BITMAP bm{};
  if (!bitmap || ::GetObject(bitmap, sizeof bm, &bm) < static_cast<int>(sizeof bm)) return false;
  HDC dc = ::CreateCompatibleDC(nullptr);
  if (!dc) return false;
  BITMAPINFO info = TopDown32(bm.bmWidth, bm.bmHeight);
  pixels->assign(static_cast<size_t>(bm.bmWidth) * bm.bmHeight, 0);
  const int rows = ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), pixels->data(), &info, DIB_RGB_COLORS);
  ::DeleteDC(dc);
  // The top byte is unused in this format and may hold anything; clearing it lets colours be
  // compared as whole numbers and the mask be tested against 0.
  for (auto& p : *pixels) p &= 0x00FFFFFFu;
  *width = bm.bmWidth;
  *height = bm.bmHeight;
  return rows == bm.bmHeight;
}

// Makes room for `wanted` images, keeping the ones there.
bool Reserve(ImageList& list, int wanted) {
  // Grows in steps of `grow`: with capacity 4, grow 3 and 8 wanted, it goes 4, 7, 10. Growing
  // replaces both bitmaps, so handles given out earlier through IMAGEINFO end here, and the new
  // ones show the images only after Refresh.
  if (wanted <= list.capacity) return true;
  int capacity = list.capacity;
  while (capacity < wanted) capacity += list.grow;
  const int columns = capacity * list.cx;
  // Both bitmaps are created before the list is touched, so a failure leaves it as it was.
  HBITMAP image = ::CreateBitmap(columns, list.cy, 1, 32, nullptr);
  HBITMAP mask = list.masked ? ::CreateBitmap(columns, list.cy, 1, 32, nullptr) : nullptr;
  if (!image || (list.masked && !mask)) {
    if (image) ::DeleteObject(image);
    if (mask) ::DeleteObject(mask);
    return false;
  }
  // Rows get longer, so each must be copied to its new start; a plain resize would shear the
  // images. Columns() still has to give the old width here, which is why capacity is set last.
  auto widen = [&](const Pixels& old) {
    Pixels wide(static_cast<size_t>(columns) * list.cy, 0);
    for (int y = 0; y < list.cy && list.capacity; ++y)
      std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(y) * list.Columns(), list.Columns(),
                  wide.begin() + static_cast<std::ptrdiff_t>(y) * columns);
    return wide;
  };
  list.image = widen(list.image);
  if (list.masked) list.mask = widen(list.mask);
  if (list.imageBitmap) ::DeleteObject(list.imageBitmap);
  if (list.maskBitmap) ::DeleteObject(list.maskBitmap);
  list.imageBitmap = image;
  list.maskBitmap = mask;
  list.capacity = capacity;
  return true;
}

// Has to follow every change to the pixel arrays, as drawing reads the bitmaps and not the arrays.
void Refresh(ImageList& list) {
  Store(list.imageBitmap, list.image, list.Columns(), list.cy);
  if (list.masked) Store(list.maskBitmap, list.mask, list.Columns(), list.cy);
}

// isMasked(x, y) tells which source pixels are transparent.
template <typename MaskFn>
int AddImages(HIMAGELIST handle, HBITMAP image, MaskFn&& isMasked) {
  // Shared by both ways of adding; they differ only in how isMasked decides. It is asked only
  // about pixels inside the source, so it may index a buffer of the source's size without checks.
  auto list = Find(handle);
  if (!list) return -1;
  Pixels src;
  int width = 0, height = 0;
  if (!Load(image, &src, &width, &height) || width < list->cx) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // Columns left over are dropped: a bitmap 50 wide with cx 16 gives 3 images and loses 2 columns.
  const int added = width / list->cx;
  const int first = list->count;
  if (!Reserve(*list, first + added)) return -1;
  // Read after Reserve, which may have changed the row length.
  const int columns = list->Columns();
  for (int y = 0; y < list->cy; ++y) {
    for (int x = 0; x < added * list->cx; ++x) {
      // A source shorter than cy leaves its missing rows black, and transparent if the list has a
      // mask. Rows beyond cy are ignored.
      const bool inside = y < height;
      const bool masked = list->masked && inside && isMasked(x, y);
      const size_t at = static_cast<size_t>(y) * columns + static_cast<size_t>(first * list->cx + x);
      // Masked pixels are kept black so that drawing can AND the mask in
      // and OR the image over it.
      list->image[at] = inside && !masked ? src[static_cast<size_t>(y) * width + x] : 0;
      if (list->masked) list->mask[at] = masked || !inside ? 0x00FFFFFFu : 0;
    }
  }
  list->count += added;
  Refresh(*list);
  return first;
}

// Blits the list's bitmap (image or mask) at `index` with `rop`.
BOOL BlitFrom(const ImageList& list, HBITMAP bitmap, int index, HDC dc, int x, int y, DWORD rop) {
  HDC source = ::CreateCompatibleDC(nullptr);
  if (!source) return FALSE;
  HGDIOBJ old = ::SelectObject(source, bitmap);
  const BOOL ok = old && ::BitBlt(dc, x, y, list.cx, list.cy, source, index * list.cx, 0, rop);
  // The old bitmap goes back first, so the list's bitmap is not left selected in a DC and can be
  // deleted later.
  if (old) ::SelectObject(source, old);
  ::DeleteDC(source);
  return ok;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0 || initial < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto list = std::make_shared<ImageList>();
  list->cx = cx;
  list->cy = cy;
  list->grow = std::max(grow, 1);
  list->masked = (flags & ILC_MASK) != 0;
  // The list always holds at least one place, so its bitmaps exist.
  const int keep = list->grow;
  // Reserve grows by `grow`, so lending it `initial` makes the first step exactly that big:
  // initial 4 and grow 2 start with 4 places and later add 2 at a time.
  list->grow = std::max(initial, 1);
  if (!Reserve(*list, 1)) return nullptr;
  list->grow = keep;
  auto& r = Lists();
  std::lock_guard lock(r.lock);
  const std::uintptr_t id = r.next;
  r.next += 4;
  r.lists.emplace(id, std::move(list));
  return reinterpret_cast<HIMAGELIST>(id);
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
  auto& r = Lists();
  // Declared outside the locked block so that the list, and its bitmaps with it, is freed after
  // the lock is released.
  std::shared_ptr<ImageList> doomed;
  {
    std::lock_guard lock(r.lock);
    auto it = r.lists.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == r.lists.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    doomed = std::move(it->second);
    r.lists.erase(it);
  }
  return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
  Pixels maskPixels;
  int mw = 0, mh = 0;
  if (mask && !Load(mask, &maskPixels, &mw, &mh)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // Without a mask bitmap mw and mh stay 0, so no pixel is masked; likewise, pixels beyond a mask
  // smaller than the image are opaque.
  return AddImages(handle, image, [&](int x, int y) {
    return x < mw && y < mh && maskPixels[static_cast<size_t>(y) * mw + x] != 0;
  });
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF mask) {
  Pixels src;
  int width = 0, height = 0;
  if (!Load(image, &src, &width, &height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // COLORREF keeps red in the low byte while Pixels keeps it in the high one, so the ends are
  // swapped: RGB(255, 0, 128) is 0x008000FF as a COLORREF and 0x00FF0080 as the key.
  const std::uint32_t key = (static_cast<std::uint32_t>(GetRValue(mask)) << 16) |
                            (static_cast<std::uint32_t>(GetGValue(mask)) << 8) | GetBValue(mask);
  return AddImages(handle, image, [&](int x, int y) { return src[static_cast<size_t>(y) * width + x] == key; });
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT style) {
  auto list = Find(handle);
  if (!list) return FALSE;
  if (index < 0 || index >= list->count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A list without a mask is opaque all over, and opaque is black in a mask, hence the black
  // rectangle.
  if (style & ILD_MASK) {
    return list->masked ? BlitFrom(*list, list->maskBitmap, index, dc, x, y, SRCCOPY)
                        : ::PatBlt(dc, x, y, list->cx, list->cy, BLACKNESS);
  }
  if (!list->masked) return BlitFrom(*list, list->imageBitmap, index, dc, x, y, SRCCOPY);
  const bool transparent = (style & ILD_TRANSPARENT) || list->bk == CLR_NONE;
  if (!transparent) {
    HBRUSH brush = ::CreateSolidBrush(list->bk);
    const RECT area{x, y, x + list->cx, y + list->cy};
    ::FillRect(dc, &area, brush);
    ::DeleteObject(brush);
  }
  // The order matters. AND with the mask keeps the target where the mask is white and blackens it
  // where it is black; OR then puts the image into the black part, and its own black masked pixels
  // change nothing.
  return BlitFrom(*list, list->maskBitmap, index, dc, x, y, SRCAND) &&
         BlitFrom(*list, list->imageBitmap, index, dc, x, y, SRCPAINT);
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  auto list = Find(handle);
  return list ? list->count : 0;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  auto list = Find(handle);
  if (!list) return FALSE;
  // Capacity and bitmaps are kept, so the list can be filled again without allocating.
  if (index == -1) {
    std::fill(list->image.begin(), list->image.end(), 0);
    std::fill(list->mask.begin(), list->mask.end(), 0);
    list->count = 0;
    Refresh(*list);
    return TRUE;
  }
  if (index < 0 || index >= list->count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int columns = list->Columns();
  auto shift = [&](Pixels& pixels) {
    for (int y = 0; y < list->cy; ++y) {
      auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * columns;
      // Within each row the later images move left by one place and the freed last place is
      // cleared. With cx 16, count 4 and index 1, columns 32 to 63 move to 16 and columns 48 to 63
      // become 0.
      std::copy(row + (index + 1) * list->cx, row + list->count * list->cx, row + index * list->cx);
      std::fill(row + (list->count - 1) * list->cx, row + list->count * list->cx, 0);
    }
  };
  shift(list->image);
  if (list->masked) shift(list->mask);
  --list->count;
  Refresh(*list);
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
  auto list = Find(handle);
  if (!list) return CLR_NONE;
  // The colour is used only when drawing; the stored pixels do not depend on it, so no refresh is
  // needed.
  const COLORREF old = list->bk;
  list->bk = color;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
  auto list = Find(handle);
  return list ? list->bk : CLR_NONE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST handle, int index, IMAGEINFO* info) {
  auto list = Find(handle);
  if (!list) return FALSE;
  if (!info || index < 0 || index >= list->count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *info = IMAGEINFO{list->imageBitmap, list->maskBitmap, 0, 0,
                    RECT{index * list->cx, 0, (index + 1) * list->cx, list->cy}};
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  auto list = Find(handle);
  if (!list) return FALSE;
  if (!cx || !cy) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}
