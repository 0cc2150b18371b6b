// The scaler against GDI's nearest-neighbour sampling, computed here pixel
// by pixel: shrinking, enlarging, odd sizes, rows bottom-up and top-down,
// padded destination rows; the source ends (or starts) at an inaccessible
// page, so a read past the picture's last pixel faults.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "picture/scale.h"
#include "platform/testing/guard_page.h"

namespace picture {
namespace {

using dvr::testing::GuardedBuffer;

struct Case {
  int srcWidth, srcHeight, dstWidth, dstHeight;
};

// The camera sizes onto the tiles they are shown in, and the odd ones.
const Case kCases[] = {
    {704, 480, 200, 150}, {704, 576, 352, 288}, {352, 240, 133, 100}, {352, 240, 800, 600},
    {1, 1, 1, 1},         {1, 1, 9, 4},         {3, 2, 7, 5},         {9, 7, 8, 3},
    {17, 5, 16, 5},       {33, 9, 11, 17},      {640, 3, 631, 2},     {2, 2, 1, 1},
    // 16 columns of 44 -> 16 fill the permuting kernel's 128-byte window
    // all but two bytes; of 45 they spread past it.
    {44, 3, 16, 2},       {45, 3, 16, 2},       {352, 240, 176, 120}, {100, 2, 37, 1},
};

// Pixel (u, v) of the destination as GDI's stretch picks it.
std::uint32_t Expected(const std::uint8_t* top, std::ptrdiff_t stride, const Case& c, int u, int v) {
  const int x = static_cast<int>((2ll * u + 1) * c.srcWidth / (2ll * c.dstWidth));
  const int y = static_cast<int>((2ll * v + 1) * c.srcHeight / (2ll * c.dstHeight));
  const std::uint8_t* p = top + y * stride + x * 3;
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16;
}

TEST(PictureScale, EveryPixelIsTheOneGdiSamples) {
  std::mt19937 rng(7);
  for (const Case& c : kCases)
    for (bool bottomUp : {false, true})
      for (bool guardFront : {false, true})
        for (Isa isa : {Isa::kPlain, Isa::kSse2, Isa::kAvx2, Isa::kAvx512}) {
          if (!IsaAvailable(isa)) continue;
          SCOPED_TRACE(::testing::Message() << c.srcWidth << "x" << c.srcHeight << " -> " << c.dstWidth << "x"
                                            << c.dstHeight << (bottomUp ? " bottom-up" : " top-down")
                                            << (guardFront ? " guard before" : " guard after") << " isa "
                                            << static_cast<int>(isa));
          // Packed rows, as a decoded picture comes.
          const std::size_t row = static_cast<std::size_t>(c.srcWidth) * 3;
          const std::size_t size = row * static_cast<std::size_t>(c.srcHeight);
          GuardedBuffer source = guardFront ? GuardedBuffer::Front(size) : GuardedBuffer(size);
          for (std::size_t i = 0; i < size; ++i) source.data()[i] = static_cast<std::uint8_t>(rng());
          const std::ptrdiff_t stride = bottomUp ? -static_cast<std::ptrdiff_t>(row) : static_cast<std::ptrdiff_t>(row);
          const std::uint8_t* top = bottomUp ? source.data() + size - row : source.data();

          // Destination rows padded by a pixel that must stay as it was.
          const std::ptrdiff_t dstStride = (c.dstWidth + 1) * 4;
          std::vector<std::uint8_t> dst(static_cast<std::size_t>(dstStride) * c.dstHeight, 0xEE);
          Bgr24ToXrgbScaler scaler;
          ASSERT_TRUE(scaler.Prepare(c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight));
          scaler.ScaleWith(isa, top, stride, dst.data(), dstStride);

          for (int v = 0; v < c.dstHeight; ++v) {
            for (int u = 0; u < c.dstWidth; ++u) {
              std::uint32_t got;
              std::memcpy(&got, dst.data() + v * dstStride + u * 4, 4);
              ASSERT_EQ(got, Expected(top, stride, c, u, v)) << "pixel " << u << "," << v;
            }
            for (int b = 0; b < 4; ++b) ASSERT_EQ(dst[static_cast<std::size_t>(v * dstStride + c.dstWidth * 4 + b)], 0xEE);
          }
        }
}

TEST(PictureScale, UnpreparedOrEmptyDoesNothing) {
  std::vector<std::uint8_t> src(12, 1), dst(16, 0xEE);
  Bgr24ToXrgbScaler scaler;
  scaler.Scale(src.data(), 6, dst.data(), 8);  // never prepared
  EXPECT_FALSE(scaler.Prepare(2, 2, 0, 2));
  scaler.Scale(src.data(), 6, dst.data(), 8);
  ASSERT_TRUE(scaler.Prepare(2, 2, 2, 2));
  EXPECT_TRUE(scaler.PreparedFor(2, 2, 2, 2));
  EXPECT_FALSE(scaler.PreparedFor(2, 2, 2, 1));
  scaler.Scale(nullptr, 6, dst.data(), 8);
  for (std::uint8_t b : dst) EXPECT_EQ(b, 0xEE);
}

}  // namespace
}  // namespace picture
