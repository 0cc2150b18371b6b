/*
 * Creates the pixel memory of bitmaps and keeps a DIB section's two copies of it in step. Create
 * and CreateDib build the cairo surface, and CreateDib also decides whether the caller's bits are
 * that surface's own memory or a separate buffer. Access ties the copies together: its constructor
 * pulls the caller's bits into the surface, and its destructor pushes them back after a write.
 * Pixels read outside an Access may therefore be stale for a section with a separate buffer.
 */
#include "platform/gdi/bitmap_object.h"

#include <cstdlib>
#include <cstring>

namespace dvr {
namespace {

// Surfaces above this many pixels are refused rather than risking an
// allocation that takes the machine's memory (64 Mpixel = 256 MB).
constexpr std::int64_t kMaxPixels = 64ll * 1024 * 1024;

// The 64-bit operands keep w * h from overflowing. Both limits matter: 40000 x 40000 passes the
// side limit but exceeds the pixel limit, while 8192 x 8192 just fits.
bool UsableSize(std::int64_t w, std::int64_t h) { return w > 0 && h > 0 && w * h <= kMaxPixels && w < 65536 && h < 65536; }

}  // namespace

std::shared_ptr<BitmapObject> BitmapObject::Create(int width, int height) {
  if (!UsableSize(width, height)) return nullptr;
  std::shared_ptr<BitmapObject> b(new BitmapObject);
  b->width_ = width;
  b->height_ = height;
  b->surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // cairo reports failure through the status of the surface it returns, not a null pointer.
  // Dropping `b` here runs the destructor, which releases that surface.
  if (cairo_surface_status(b->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
  return b;
}

std::shared_ptr<BitmapObject> BitmapObject::CreateDib(const BITMAPINFOHEADER& h, void** bits) {
  // The sign of biHeight gives only the row order; a height of zero is turned away by UsableSize.
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB || h.biPlanes != 1 ||
      !UsableSize(h.biWidth, height))
    return nullptr;
  std::shared_ptr<BitmapObject> b(new BitmapObject);
  b->width_ = h.biWidth;
  b->height_ = height;
  b->dib_ = true;
  b->header_ = h;
  b->header_.biHeight = h.biHeight;
  // At 24 bits a width of 5 needs 15 bytes and gets a stride of 16.
  b->dibStride_ = DibRowBytes(h.biWidth, h.biBitCount);
  b->header_.biSizeImage = static_cast<DWORD>(b->dibStride_) * height;
  b->shared_ = h.biBitCount == 32 && h.biHeight < 0;
  if (b->shared_) {
    b->surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b->width_, height);
    if (cairo_surface_status(b->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
    // cairo pads 32-bit rows to 4 bytes as DIBs do, so the strides agree.
    b->dibBits_ = cairo_image_surface_get_data(b->surface_);
  } else {
    b->surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b->width_, height);
    if (cairo_surface_status(b->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
    b->dibStorage_.assign(static_cast<size_t>(b->header_.biSizeImage), 0);
    b->dibBits_ = b->dibStorage_.data();
  }
  if (bits) *bits = b->dibBits_;
  return b;
}

BitmapObject::~BitmapObject() {
  if (surface_) cairo_surface_destroy(surface_);
}

PixelView BitmapObject::Pixels() const {
  return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_)),
          cairo_image_surface_get_stride(surface_) / 4, width_, height_};
}

void BitmapObject::PullFromDib() {
  if (!dib_ || shared_) return;
  const PixelView v = Pixels();
  // In a bottom-up section of 4 rows, surface row 0 is stored row 3.
  const bool bottomUp = header_.biHeight > 0;
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* src = dibBits_ + static_cast<size_t>(bottomUp ? height_ - 1 - y : y) * dibStride_;
    std::uint32_t* dst = v.Row(y);
    if (header_.biBitCount == 32) {
      std::memcpy(dst, src, static_cast<size_t>(width_) * 4);
    } else {
      // Stored bytes 10 20 30 (hex) become the pixel 0x302010, with a zero top byte. The 32-bit
      // branch copies whole words, so there the top byte survives.
      for (int x = 0; x < width_; ++x, src += 3) dst[x] = src[0] | (src[1] << 8) | (src[2] << 16);
    }
  }
}

void BitmapObject::PushToDib() {
  if (!dib_ || shared_) return;
  const PixelView v = Pixels();
  const bool bottomUp = header_.biHeight > 0;
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* dst = dibBits_ + static_cast<size_t>(bottomUp ? height_ - 1 - y : y) * dibStride_;
    const std::uint32_t* src = v.Row(y);
    if (header_.biBitCount == 32) {
      std::memcpy(dst, src, static_cast<size_t>(width_) * 4);
    } else {
      for (int x = 0; x < width_; ++x, dst += 3) {
        dst[0] = src[x] & 0xFF;
        dst[1] = (src[x] >> 8) & 0xFF;
        dst[2] = (src[x] >> 16) & 0xFF;
      }
    }
  }
}

// The pull happens for writers too: the later push rewrites the whole buffer, and without the pull
// it would undo what the caller had stored since the last access.
BitmapObject::Access::Access(BitmapObject& bitmap, bool willWrite) : bitmap_(bitmap), write_(willWrite) {
  cairo_surface_flush(bitmap_.surface_);
  bitmap_.PullFromDib();
  view_ = bitmap_.Pixels();
}

BitmapObject::Access::~Access() {
  if (!write_) return;
  // cairo must be told that the pixels may have changed without its knowledge, as the flush in the
  // constructor is its counterpart before direct access.
  cairo_surface_mark_dirty(bitmap_.surface_);
  bitmap_.PushToDib();
}

}  // namespace dvr
