#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "h264dec/convert.h"

namespace {

using velbin::Planes;
using Bytes = std::vector<std::uint8_t>;

// A picture with its own strides (wider than the rows) and random content.
struct Picture {
  Bytes y, u, v;
  Planes planes;
  Picture(int width, int height, std::mt19937& rng) {
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    const int pad = static_cast<int>(rng() % 5);
    planes = {nullptr, nullptr, nullptr, width + pad, cw + pad, cw + 2 * pad, width, height};
    y.resize(static_cast<size_t>(planes.yStride) * height);
    u.resize(static_cast<size_t>(planes.uStride) * ch);
    v.resize(static_cast<size_t>(planes.vStride) * ch);
    for (Bytes* b : {&y, &u, &v})
      for (auto& x : *b) x = static_cast<std::uint8_t>(rng());
    planes.y = y.data();
    planes.u = u.data();
    planes.v = v.data();
  }
};

constexpr size_t kGuard = 64;
constexpr std::uint8_t kGuardByte = 0xA5;

// Runs a converter into a buffer with guard bytes on both sides and returns
// the picture bytes; fails the test if a guard byte changed.
Bytes Convert(void (*convert)(const Planes&, std::uint8_t*), const Planes& p, int bytesPerPixel) {
  const size_t size = static_cast<size_t>(p.width) * p.height * bytesPerPixel;
  Bytes buffer(size + 2 * kGuard, kGuardByte);
  convert(p, buffer.data() + kGuard);
  for (size_t i = 0; i < kGuard; ++i) {
    EXPECT_EQ(buffer[i], kGuardByte) << "written before the picture";
    EXPECT_EQ(buffer[kGuard + size + i], kGuardByte) << "written after the picture";
  }
  return Bytes(buffer.begin() + kGuard, buffer.end() - kGuard);
}

TEST(VelbinConvert, ReferenceLayouts) {
  // 2 x 2: rows differ in Y only; BGR rows come out bottom-up.
  const std::uint8_t y[4] = {16, 235, 128, 128}, u[1] = {128}, v[1] = {128};
  const Planes p{y, u, v, 2, 1, 1, 2, 2};
  const Bytes bgr = Convert(velbin::ToBgrReference, p, 3);
  EXPECT_EQ(bgr, (Bytes{129, 129, 129, 129, 129, 129, 0, 0, 0, 253, 253, 253}));
  const std::uint8_t cu[1] = {10}, cv[1] = {20};
  const Bytes uyvy = Convert(velbin::ToUyvyReference, Planes{y, cu, cv, 2, 1, 1, 2, 2}, 2);
  EXPECT_EQ(uyvy, (Bytes{10, 16, 20, 235, 10, 128, 20, 128}));
}

// The converters Velbin uses equal the reference and stay inside their
// buffers (the vector code itself is tested in picture/convert_test.cpp).
TEST(VelbinConvert, ChosenConvertersEqualTheReference) {
  std::mt19937 rng(20240611);
  for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {33, 5}, {352, 5}, {703, 3}, {1283, 3}}) {
    const Picture picture(w, h, rng);
    ASSERT_EQ(Convert(velbin::ToBgr, picture.planes, 3), Convert(velbin::ToBgrReference, picture.planes, 3))
        << w << "x" << h;
    ASSERT_EQ(Convert(velbin::ToUyvy, picture.planes, 2), Convert(velbin::ToUyvyReference, picture.planes, 2))
        << w << "x" << h;
  }
}

TEST(VelbinConvert, CopyPlanesOrders) {
  std::mt19937 rng(7);
  const Picture picture(6, 4, rng);  // strides wider than the rows
  Bytes yuv(6 * 4 + 2 * 3 * 2), yvu(yuv.size());
  velbin::CopyPlanes(picture.planes, false, yuv.data());
  velbin::CopyPlanes(picture.planes, true, yvu.data());
  const Planes& p = picture.planes;
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(yuv[r * 6 + x], p.y[r * p.yStride + x]);
  for (int r = 0; r < 2; ++r)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(yuv[24 + r * 3 + x], p.u[r * p.uStride + x]);
      EXPECT_EQ(yuv[30 + r * 3 + x], p.v[r * p.vStride + x]);
      EXPECT_EQ(yvu[24 + r * 3 + x], p.v[r * p.vStride + x]);
      EXPECT_EQ(yvu[30 + r * 3 + x], p.u[r * p.uStride + x]);
    }
}

}  // namespace
