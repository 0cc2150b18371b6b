#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "h264dec/convert.h"
#include "platform/testing/guard_page.h"

namespace {

using velbin::Planes;
using Bytes = std::vector<std::uint8_t>;

// A picture with its own strides (wider than the rows) and random content,
// each plane ending against an inaccessible page: a converter that reads
// past the last row of a plane faults.
struct Picture {
  dvr::testing::GuardedBuffer y, u, v;
  Planes planes;
  Picture(int width, int height, std::mt19937& rng)
      : Picture(width, height, static_cast<int>(rng() % 5), rng) {}

 private:
  Picture(int width, int height, int pad, std::mt19937& rng)
      : y(static_cast<size_t>(width + pad) * height),
        u(static_cast<size_t>((width + 1) / 2 + pad) * ((height + 1) / 2)),
        v(static_cast<size_t>((width + 1) / 2 + 2 * pad) * ((height + 1) / 2)) {
    const int cw = (width + 1) / 2;
    planes = {y.data(), u.data(), v.data(), width + pad, cw + pad, cw + 2 * pad, width, height};
    for (dvr::testing::GuardedBuffer* b : {&y, &u, &v})
      for (size_t i = 0; i < b->size(); ++i) b->data()[i] = static_cast<std::uint8_t>(rng());
  }
};

// Runs a converter into a buffer of exactly the picture's bytes, once with
// its end and once with its start against an inaccessible page, so a write
// (or read) outside the picture faults; returns the picture bytes, which
// must not depend on the placement.
Bytes Convert(void (*convert)(const Planes&, std::uint8_t*), const Planes& p, int bytesPerPixel) {
  const size_t size = static_cast<size_t>(p.width) * p.height * bytesPerPixel;
  dvr::testing::GuardedBuffer end(size);
  dvr::testing::GuardedBuffer front = dvr::testing::GuardedBuffer::Front(size);
  convert(p, end.data());
  convert(p, front.data());
  Bytes picture(end.data(), end.data() + size);
  EXPECT_EQ(picture, Bytes(front.data(), front.data() + size)) << "the picture depends on where it is";
  return picture;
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
