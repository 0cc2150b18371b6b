// The plain converters: the reference every SIMD version must equal.
#include "h264dec/convert.h"

namespace velbin {
namespace {

// Converts rows one pixel at a time in integer arithmetic, to BGR or UYVY. The row functions cover
// pixels from up to but not including to, which lets a vector converter hand over the end of a row
// it began. Positions count from the start of the row, so callers pass unshifted pointers. The
// pair functions convert two whole rows against one chroma row.
std::uint8_t Saturate(int value) {
  return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace

void BgrRowScalar(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                  std::uint8_t* d, int from, int to) {
  for (int x = from; x < to; ++x) {
    const int luma = (y[x] - 16) * 74;
    const int cb = u[x / 2] - 128;
    const int cr = v[x / 2] - 128;
    // Saturation must follow the shift, as sums leave the byte range: Y 235 with neutral chroma
    // gives 16206 >> 6 = 253, but Y 16 with U 0 gives -258, stored as 0.
    d[3 * x + 0] = Saturate((luma + 129 * cb) >> 6);
    d[3 * x + 1] = Saturate((luma - 25 * cb - 52 * cr) >> 6);
    d[3 * x + 2] = Saturate((luma + 102 * cr) >> 6);
  }
}

void UyvyRowScalar(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                   std::uint8_t* d, int from, int to) {
  for (int x = from; x < to; ++x) {
    // Parity of x picks the sample: pixels 0 and 1 carry u[0] and v[0].
    d[2 * x] = (x % 2 == 0) ? u[x / 2] : v[x / 2];
    d[2 * x + 1] = y[x];
  }
}

void BgrRowPairScalar(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                      const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width) {
  BgrRowScalar(y0, u, v, d0, 0, width);
  BgrRowScalar(y1, u, v, d1, 0, width);
}

void UyvyRowPairScalar(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                       const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width) {
  UyvyRowScalar(y0, u, v, d0, 0, width);
  UyvyRowScalar(y1, u, v, d1, 0, width);
}

}  // namespace velbin
