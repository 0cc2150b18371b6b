/*
 * Turns BMP and PNG files into registered bitmaps, and bitmaps or parts of a device context into
 * PNG files. Loading reads the whole file into memory, checks or decodes it, copies the pixels
 * into a new BitmapObject and registers that last, so a failure on the way leaves no handle
 * behind. Saving goes the other way: both entry points look up their object, open a view of its
 * pixels and hand it to one shared writer, which clips, encodes in memory and then replaces the
 * file. The only state kept between calls is the installed loader for bitmaps named by number.
 */
#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/files/atomic_file.h"
#include "platform/files/host_path.h"
#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blit_engine.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_view.h"
#include "platform/gdi/images.h"

using namespace dvr;

namespace {

// Callers return null at once when this fails and set no error of their own, so the last error
// stays the one set on the way here.
bool ReadFile(const char* windowsPath, std::string* data) {
  std::filesystem::path host;
  if (!windowsPath || !HostPath(windowsPath, &host)) {
    if (!windowsPath) SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return ReadWholeFile(host, data);
}

HBITMAP Fail(DWORD code) {
  SetLastError(code);
  return nullptr;
}

// Checks that the file's headers, colour table and rows lie inside it.
// The header and colour table sit at offset 14 of the file, so they are
// copied to `aligned` (which the view's colour table then points into).
bool ParseBmp(const std::string& file, std::vector<std::uint32_t>* aligned, DibView* view) {
  // At least 54 bytes. This also keeps the subtraction in the biSize check from wrapping below
  // zero.
  if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return false;
  BITMAPFILEHEADER fh;
  std::memcpy(&fh, file.data(), sizeof fh);
  // The letters BM, read as a little-endian word.
  if (fh.bfType != 0x4D42) return false;
  BITMAPINFOHEADER h;
  std::memcpy(&h, file.data() + sizeof fh, sizeof h);
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > file.size() - sizeof fh) return false;
  // The pixels must start after the info header and before the end of the file. Both subtractions
  // that use bfOffBits further down rely on this.
  if (fh.bfOffBits >= file.size() || fh.bfOffBits < sizeof fh + h.biSize) return false;
  const size_t infoBytes = fh.bfOffBits - sizeof fh;
  // Rounds up to whole 32-bit words, so the copy below always fits: 40 bytes need 10 words, 43
  // need 11.
  aligned->assign((infoBytes + 3) / 4, 0);
  std::memcpy(aligned->data(), file.data() + sizeof fh, infoBytes);
  // The view refers to both buffers, the table in `aligned` and the rows in `file`, so the caller
  // must keep them unchanged while it uses the view.
  if (!MakeDibView(reinterpret_cast<const BITMAPINFO*>(aligned->data()), file.data() + fh.bfOffBits, view))
    return false;
  // For 256 colours the table ends at 14 + 40 + 1024 = 1078, so bfOffBits may not be smaller.
  // BI_BITFIELDS adds three 4-byte masks.
  const size_t tableEnd = sizeof fh + h.biSize + static_cast<size_t>(view->colorCount) * sizeof(RGBQUAD) +
                          (h.biCompression == BI_BITFIELDS ? 12 : 0);
  if (tableEnd > fh.bfOffBits) return false;
  // A 3 x 2 file of 24 bits has a stride of 12 and needs 24 bytes here; with 19 left it is
  // refused.
  return static_cast<size_t>(view->stride) * view->height <= file.size() - fh.bfOffBits;
}

std::shared_ptr<BitmapObject> MakeTarget(const DibView& v, int w, int h, bool dibSection) {
  if (!dibSection) return BitmapObject::Create(w, h);
  const WORD bits = v.bitCount == 24 ? 24 : 32;
  return BitmapObject::CreateDib(BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, bits, BI_RGB, 0, 0, 0, 0, 0},
                                 nullptr);
}

}  // namespace

HANDLE LoadImage(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE)) return Fail(ERROR_NOT_SUPPORTED);
  if (cx < 0 || cy < 0) return Fail(ERROR_INVALID_PARAMETER);
  std::string file;
  if (!ReadFile(name, &file)) return nullptr;
  DibView v;
  std::vector<std::uint32_t> info;
  if (!ParseBmp(file, &info, &v)) return Fail(ERROR_INVALID_DATA);
  // Each side falls back on its own: cx 6 and cy 0 turn a 3 x 2 picture into 6 x 2, without
  // keeping its proportions.
  const int w = cx ? cx : v.width, h = cy ? cy : v.height;
  auto bitmap = MakeTarget(v, w, h, flags & LR_CREATEDIBSECTION);
  if (!bitmap) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  {
    // Rows of any depth are first converted to one packed 32-bit array, so the stretch below
    // handles a single format. It also runs when the size is unchanged.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(v.width) * v.height);
    for (int y = 0; y < v.height; ++y) v.ReadRow(y, 0, v.width, pixels.data() + static_cast<size_t>(y) * v.width);
    BitmapObject::Access access(*bitmap, true);
    StretchPixels(access.View(), Region(RECT{0, 0, w, h}), 0, 0, w, h,
                  SourcePixels{pixels.data(), v.width, v.width, v.height}, 0, 0, v.width, v.height, 0xCC,
                  PatternSource{}, false);
  }
  return RegisterGdiObject(bitmap);
}

namespace {
// Atomic because the loader may be installed on one thread while another loads a bitmap.
std::atomic<BitmapResourceLoader> g_bitmapLoader{nullptr};
}  // namespace

void dvr::SetBitmapResourceLoader(BitmapResourceLoader loader) { g_bitmapLoader.store(loader); }

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  // A value that fits in 16 bits is a number, not an address, and must not be read as a string.
  // Null is excluded and goes on to LoadImage, which fails with ERROR_INVALID_PARAMETER.
  if (name && (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0) {
    const auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    // Loaded once into a local, so the pointer tested is the pointer called.
    if (BitmapResourceLoader loader = g_bitmapLoader.load()) return loader(id);
    SetLastError(1814L);  // ERROR_RESOURCE_NAME_NOT_FOUND
    return nullptr;
  }
  return static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

namespace dvr {

HBITMAP LoadPngBitmap(const char* windowsPath) {
  std::string file;
  if (!ReadFile(windowsPath, &file)) return nullptr;
  struct Reader {
    const std::string* data;
    size_t at = 0;
  } reader{&file};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* out, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // `at` never passes the size, so the subtraction cannot wrap. A file that ends early makes
        // cairo return a surface in an error state.
        if (r->data->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, r->data->data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  // Cairo reports failure through the surface's status, not a null pointer, and even a failed
  // surface is destroyed.
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return Fail(ERROR_INVALID_DATA);
  }
  const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  const bool alpha = cairo_image_surface_get_format(png) == CAIRO_FORMAT_ARGB32;
  // The negative height makes the rows top-down, the order cairo stores them in, so row y is
  // copied to row y.
  auto bitmap = BitmapObject::CreateDib(BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0},
                                        nullptr);
  if (!bitmap) {
    cairo_surface_destroy(png);
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  {
    BitmapObject::Access access(*bitmap, true);
    // Cairo requires a flush before its pixels are accessed directly.
    cairo_surface_flush(png);
    const auto* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (int y = 0; y < h; ++y) {
      std::memcpy(access.View().Row(y), data + static_cast<size_t>(y) * stride, static_cast<size_t>(w) * 4);
      // In cairo's RGB24 format the top byte is undefined. It is set to 255 so that AlphaBlend
      // treats the picture as opaque.
      if (!alpha)
        for (int x = 0; x < w; ++x) access.View().Row(y)[x] |= 0xFF000000u;
    }
  }
  cairo_surface_destroy(png);
  return static_cast<HBITMAP>(RegisterGdiObject(bitmap));
}

namespace {

// Encodes pixels [rect] of a view as an opaque PNG and replaces the file.
BOOL WritePng(const PixelView& v, RECT r, const char* windowsPath) {
  // HostPath's failure is returned without setting an error here, unlike a null path or an empty
  // area.
  std::filesystem::path host;
  if (!windowsPath) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  if (!HostPath(windowsPath, &host)) return FALSE;
  // Clips to the view, so only the part that has pixels is saved: from -5 to 10 across a view 8
  // wide becomes 0 to 8. An area wholly outside fails below instead of giving an empty picture.
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, v.width);
  r.bottom = std::min<LONG>(r.bottom, v.height);
  if (r.right <= r.left || r.bottom <= r.top) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  const int w = r.right - r.left, h = r.bottom - r.top;
  // RGB24 ignores the top byte, so whatever the bitmap keeps there does not reach the PNG.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_flush(out);
  auto* data = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < h; ++y)
    std::memcpy(data + static_cast<size_t>(y) * stride, v.Row(r.top + y) + r.left, static_cast<size_t>(w) * 4);
  // Tells cairo that the pixels were changed behind its back, before it reads them for encoding.
  cairo_surface_mark_dirty(out);
  std::string encoded;
  // Encoding goes to memory first, so an encoding error leaves an existing file untouched.
  const cairo_status_t status = cairo_surface_write_to_png_stream(
      out,
      [](void* closure, const unsigned char* bytes, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &encoded);
  cairo_surface_destroy(out);
  if (status != CAIRO_STATUS_SUCCESS) return SetLastError(ERROR_WRITE_FAULT), FALSE;
  return ReplaceFileContents(host, encoded) ? TRUE : FALSE;
}

}  // namespace

BOOL SaveBitmapPng(HBITMAP handle, const char* windowsPath) {
  auto bitmap = LookupGdi<BitmapObject>(handle);
  if (!bitmap) return FALSE;
  BitmapObject::Access access(*bitmap, false);
  return WritePng(access.View(), RECT{0, 0, bitmap->Width(), bitmap->Height()}, windowsPath);
}

BOOL SaveDCAreaPng(HDC dcHandle, const RECT& area, const char* windowsPath) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return FALSE;
  // ToDevice gives device coordinates relative to the DC's origin, and the origin is then added to
  // reach the view's pixels: with an origin of (10, 20), device point (1, 1) is pixel (11, 21).
  RECT r = dc->ToDevice(area);
  r.left += dc->Origin().x;
  r.right += dc->Origin().x;
  r.top += dc->Origin().y;
  r.bottom += dc->Origin().y;
  DeviceContext::Paint paint(*dc, false);
  return WritePng(paint.View(), r, windowsPath);
}

}  // namespace dvr
