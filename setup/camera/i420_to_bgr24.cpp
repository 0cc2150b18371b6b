#include "setup/camera/i420_to_bgr24.h"

#include <cstdint>

namespace {

inline BYTE Clamp(int32_t v) {
  v >>= 16;
  return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// One output pixel from its luma term and the chroma terms it shares with
// its neighbour.
inline void Pixel(BYTE* out, int32_t y, int32_t b, int32_t g, int32_t r) {
  out[0] = Clamp(y + b);
  out[1] = Clamp(y + g);
  out[2] = Clamp(y + r);
}

}  // namespace

int ConvertI420ToBgr24(const BYTE* source, BYTE* destination, int width, int height) {
  if (!source || !destination || width < 1 || height < 1) return 1;
  const size_t lumaSize = static_cast<size_t>(width) * height;
  const int chromaWidth = (width + 1) / 2;
  const size_t chromaSize = static_cast<size_t>(chromaWidth) * ((height + 1) / 2);
  const BYTE* planeU = source + lumaSize;
  const BYTE* planeV = planeU + chromaSize;
  const size_t stride = static_cast<size_t>(width) * 3;
  const int pairs = width / 2;
  for (int row = 0; row < height; ++row) {
    const BYTE* y = source + static_cast<size_t>(row) * width;
    const BYTE* u = planeU + static_cast<size_t>(row / 2) * chromaWidth;
    const BYTE* v = planeV + static_cast<size_t>(row / 2) * chromaWidth;
    BYTE* out = destination + static_cast<size_t>(height - 1 - row) * stride;
    for (int p = 0; p < pairs; ++p) {
      const int32_t cu = u[p];
      const int32_t cv = v[p];
      const int32_t b = 132252 * cu - 18148800;
      const int32_t g = -53281 * cv - 25625 * cu + 8879424;
      const int32_t r = 104595 * cv - 14608704;
      Pixel(out + 6 * p, 76284 * int32_t{y[2 * p]}, b, g, r);
      Pixel(out + 6 * p + 3, 76284 * int32_t{y[2 * p + 1]}, b, g, r);
    }
    if (width & 1) {  // the last column has a chroma sample of its own
      const int32_t cu = u[pairs];
      const int32_t cv = v[pairs];
      Pixel(out + 6 * pairs, 76284 * int32_t{y[2 * pairs]}, 132252 * cu - 18148800,
            -53281 * cv - 25625 * cu + 8879424, 104595 * cv - 14608704);
    }
  }
  return 1;
}
