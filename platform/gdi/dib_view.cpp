/*
 * Checks a DIB header once, then reads rows through the view built from it. The view only points
 * into the caller's header and bits, so both must outlive it. ReadRow checks no bounds: the caller
 * keeps y and [x0, x1) inside the picture.
 */
#include "platform/gdi/dib_view.h"

#include <cstring>

#include "platform/base/errors.h"
#include "platform/gdi/bitmap_object.h"

namespace dvr {

bool MakeDibView(const BITMAPINFO* info, const void* bits, DibView* out) {
  auto refuse = [] {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  };
  if (!info) return refuse();
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return refuse();
  // Bounding the height on both sides also keeps the negation below from overflowing.
  if (h.biWidth > 65535 || h.biHeight > 65535 || h.biHeight < -65535) return refuse();
  const int bc = h.biBitCount;
  if (bc != 1 && bc != 4 && bc != 8 && bc != 24 && bc != 32) return refuse();
  if (h.biCompression == BI_BITFIELDS) {
    DWORD masks[3];
    std::memcpy(masks, reinterpret_cast<const std::uint8_t*>(info) + h.biSize, sizeof masks);
    // Only masks matching the output layout pass, so ReadRow needs no shifting for 32-bit pixels.
    if (bc != 32 || masks[0] != 0xFF0000 || masks[1] != 0xFF00 || masks[2] != 0xFF) return refuse();
  } else if (h.biCompression != BI_RGB) {
    return refuse();
  }
  DibView v;
  v.width = h.biWidth;
  v.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  v.bottomUp = h.biHeight > 0;
  v.bitCount = bc;
  v.stride = DibRowBytes(v.width, bc);
  if (bc <= 8) {
    // Zero biClrUsed means a full table, 16 entries at 4 bits.
    v.colorCount = h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << bc;
    if (v.colorCount > (1 << bc)) return refuse();
    v.colors = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const std::uint8_t*>(info) + h.biSize);
  }
  v.bits = static_cast<const std::uint8_t*>(bits);
  *out = v;
  return true;
}

void DibView::ReadRow(int y, int x0, int x1, std::uint32_t* out) const {
  const std::uint8_t* row = StoredRow(y);
  auto palette = [this](unsigned index) -> std::uint32_t {
    // A table may be shorter than the bit count allows; indexes past its end give black.
    if (static_cast<int>(index) >= colorCount) return 0;
    const RGBQUAD& q = colors[index];
    return (static_cast<std::uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
  };
  for (int x = x0; x < x1; ++x) {
    switch (bitCount) {
      case 32: {
        std::uint32_t p;
        std::memcpy(&p, row + x * 4, 4);
        *out++ = p;
        break;
      }
      case 24: {
        const std::uint8_t* p = row + x * 3;
        *out++ = p[0] | (p[1] << 8) | (p[2] << 16);
        break;
      }
      case 8: *out++ = palette(row[x]); break;
      case 4: *out++ = palette((row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF); break;
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
      case 1: *out++ = palette((row[x / 8] >> (7 - (x & 7))) & 1); break;
    }
  }
}

}  // namespace dvr
