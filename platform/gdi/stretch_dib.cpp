#include "platform/gdi/stretch_dib.h"

#include <cstring>
#include <vector>

namespace dvr {
namespace {

inline int Sample(int start, int u, int sourceLength, int destLength) {
  return start + static_cast<int>((2ll * u + 1) * sourceLength / (2ll * destLength));
}

// Converts one row: reads 4 bytes per pixel where that stays inside the
// row's storage, 3 single bytes for the columns at the row's end.
void ConvertRow(const std::uint8_t* src, const std::uint32_t* offsets, int count, int safeCount, std::uint32_t* out) {
  int i = 0;
  for (; i < safeCount; ++i) {
    std::uint32_t v;
    std::memcpy(&v, src + offsets[i], 4);
    out[i] = v & 0x00FFFFFF;
  }
  for (; i < count; ++i) {
    const std::uint8_t* p = src + offsets[i];
    out[i] = p[0] | (p[1] << 8) | (p[2] << 16);
  }
}

}  // namespace

void StretchDib24(const PixelView& dst, const Region& clip, int dx, int dy, int dw, int dh, const DibView& src, int sx,
                  int sy, int sw, int sh) {
  // Byte offsets of every destination column's source pixel.
  std::vector<std::uint32_t> offsets(static_cast<size_t>(dw));
  for (int u = 0; u < dw; ++u) offsets[static_cast<size_t>(u)] = static_cast<std::uint32_t>(Sample(sx, u, sw, dw) * 3);
  // A 4-byte read of the last pixel in the picture's storage may run past
  // its end; columns from there on use byte reads.
  const std::uint32_t lastSafe = static_cast<std::uint32_t>(src.stride - 4);

  ForEachClippedRect(clip, RECT{dx, dy, dx + dw, dy + dh}, [&](const RECT& r) {
    const std::uint32_t* cols = offsets.data() + (r.left - dx);
    const int count = r.right - r.left;
    int safe = count;
    while (safe > 0 && cols[safe - 1] > lastSafe) --safe;
    int previous = -1;
    for (int y = r.top; y < r.bottom; ++y) {
      const int row = Sample(sy, y - dy, sh, dh);
      std::uint32_t* out = dst.Row(y) + r.left;
      if (row == previous) {
        std::memcpy(out, dst.Row(y - 1) + r.left, static_cast<size_t>(count) * 4);
        continue;
      }
      ConvertRow(src.StoredRow(row), cols, count, safe, out);
      previous = row;
    }
  });
}

}  // namespace dvr
