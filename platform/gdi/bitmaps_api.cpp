/*
 * Implements the calls that create bitmaps and copy rows between them and a caller's buffer. The
 * creating calls check their arguments, have BitmapObject build the pixels and hand the result to
 * Register for a handle. GetDIBits and SetDIBits look the bitmap up again and work on its top-down
 * rows inside an Access, so a DIB section's own bits are current before the copy and updated after
 * a write. Scan numbers follow the caller's row order and are turned into surface rows one by one.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/errors.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_view.h"

using namespace dvr;

namespace {

// A null bitmap is reported as lack of memory, which also covers a size that BitmapObject::Create
// refuses.
HBITMAP Register(std::shared_ptr<BitmapObject> b) {
  if (!b) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return static_cast<HBITMAP>(RegisterGdiObject(std::move(b)));
}

// The false result lets callers that answer a row count return this directly as 0; those that
// answer a handle use the comma operator.
bool Refuse() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (dc && !LookupGdi<DeviceContext>(dc)) return nullptr;
  if (width < 0 || height < 0) return Refuse(), nullptr;
  // One zero side is enough for the 1 x 1 bitmap: 0 x 50 gives it as well.
  if (width == 0 || height == 0) width = height = 1;
  return Register(BitmapObject::Create(width, height));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (width <= 0 || height <= 0 || planes != 1 || (bitCount != 1 && bitCount != 24 && bitCount != 32))
    return Refuse(), nullptr;
  auto b = BitmapObject::Create(width, height);
  if (!b) return Register(nullptr);
  if (bits) {
    BitmapObject::Access access(*b, true);
    // Rows here are padded to 2 bytes, unlike the 4 of a DIB: 17 pixels at 1 bit take 4 bytes, and
    // 5 pixels at 24 bits take 16.
    const int stride = ((width * static_cast<int>(bitCount) + 15) / 16) * 2;
    const auto* data = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = data + static_cast<size_t>(y) * stride;
      std::uint32_t* out = access.View().Row(y);
      for (int x = 0; x < width; ++x) {
        // The highest bit is the leftmost pixel: x = 10 reads bit 5 of byte 1.
        if (bitCount == 1)
          out[x] = (row[x / 8] >> (7 - (x & 7)) & 1) ? 0xFFFFFF : 0;
        else if (bitCount == 24)
          out[x] = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
        else
          std::memcpy(&out[x], row + x * 4, 4);
      }
    }
  }
  return Register(b);
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared before the checks, so a refused call does not leave an old pointer with the caller.
  if (bits) *bits = nullptr;
  if (dc && !LookupGdi<DeviceContext>(dc)) return nullptr;
  if (!info || section || usage != DIB_RGB_COLORS) return Refuse(), nullptr;
  auto b = BitmapObject::CreateDib(info->bmiHeader, bits);
  if (!b) return Refuse(), nullptr;
  return Register(b);
}

int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  if (!LookupGdi<DeviceContext>(dc)) return 0;
  auto b = LookupGdi<BitmapObject>(handle);
  if (!b) return 0;
  if (!info || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return Refuse();
  BITMAPINFOHEADER& h = info->bmiHeader;
  // A size query. A header with a bit count already set keeps its other fields and only has
  // biSizeImage filled in; a zero bit count gets a positive height, which means bottom-up.
  if (!bits) {
    if (h.biBitCount == 0) {
      h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), b->Width(), b->Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    }
    if (h.biBitCount != 24 && h.biBitCount != 32) return Refuse();
    h.biSizeImage = static_cast<DWORD>(DibRowBytes(b->Width(), h.biBitCount) * b->Height());
    return b->Height();
  }
  if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biWidth != b->Width()) return Refuse();
  // Only the sign of the caller's biHeight is used; the number of rows comes from the bitmap.
  const bool bottomUp = h.biHeight > 0;
  const int height = b->Height();
  const int stride = DibRowBytes(b->Width(), h.biBitCount);
  if (start >= static_cast<UINT>(height)) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(height) - start);
  BitmapObject::Access access(*b, false);
  auto* out = static_cast<std::uint8_t*>(bits);
  for (UINT i = 0; i < lines; ++i) {
    const int scan = static_cast<int>(start + i);
    // For a bottom-up request on 10 rows, scan 8 is surface row 1. The output is indexed by i
    // instead, so the first requested scan lands at the start of the buffer.
    const std::uint32_t* row = access.View().Row(bottomUp ? height - 1 - scan : scan);
    std::uint8_t* dst = out + static_cast<size_t>(i) * stride;
    if (h.biBitCount == 32) {
      std::memcpy(dst, row, static_cast<size_t>(b->Width()) * 4);
    } else {
      for (int x = 0; x < b->Width(); ++x) {
        dst[x * 3] = row[x] & 0xFF;
        dst[x * 3 + 1] = (row[x] >> 8) & 0xFF;
        dst[x * 3 + 2] = (row[x] >> 16) & 0xFF;
      }
    }
  }
  return static_cast<int>(lines);
}

int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto b = LookupGdi<BitmapObject>(handle);
  if (!b) return 0;
  DibView v;
  if (usage != DIB_RGB_COLORS || !bits || !MakeDibView(info, bits, &v)) return Refuse();
  if (v.width != b->Width()) return Refuse();
  // `bits` holds `lines` stored rows beginning with scan `start`.
  const int height = b->Height();
  // Held until return, so a DIB section gets its bits back once, after the last row, and rows
  // outside the range keep their contents.
  BitmapObject::Access access(*b, true);
  std::vector<std::uint32_t> row(static_cast<size_t>(v.width));
  int copied = 0;
  for (UINT i = 0; i < lines; ++i) {
    const int scan = static_cast<int>(start + i);
    // Rows beyond the top or bottom of the bitmap are dropped and not counted in the result.
    if (scan >= height) break;
    const std::uint8_t* stored = v.bits + static_cast<size_t>(i) * v.stride;
    // A view of this one stored row: with a height of 1, row 0 is the same row in either order,
    // and the flip is done once, for y below.
    DibView one = v;
    one.bits = stored;
    one.height = 1;
    one.ReadRow(0, 0, v.width, row.data());
    const int y = v.bottomUp ? height - 1 - scan : scan;
    std::memcpy(access.View().Row(y), row.data(), row.size() * 4);
    ++copied;
  }
  return copied;
}
