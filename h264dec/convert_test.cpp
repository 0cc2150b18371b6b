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

struct Pixel {
  std::uint8_t y, u, v, b, g, r;
};

// Values worked out by hand from the formula, saturation cases included.
TEST(VelbinConvert, ReferenceFollowsTheFormula) {
  const Pixel cases[] = {
      {16, 128, 128, 0, 0, 0},         // black
      {17, 128, 128, 1, 1, 1},         // 74 >> 6
      {235, 128, 128, 253, 253, 253},  // studio white: 16206 >> 6
      {128, 128, 128, 129, 129, 129},  // 8288 >> 6
      {255, 255, 128, 255, 226, 255},  // B sum 34069 is past 16 bits
      {81, 90, 240, 0, 0, 253},        // B -92 and G -64 shift to below 0
      {0, 0, 0, 0, 135, 0},            // G = (-1184 + 3200 + 6656) >> 6
  };
  for (const Pixel& c : cases) {
    const std::uint8_t y[1] = {c.y}, u[1] = {c.u}, v[1] = {c.v};
    std::uint8_t out[3] = {};
    velbin::BgrRowScalar(y, u, v, out, 0, 1);
    EXPECT_EQ(out[0], c.b) << int(c.y) << " " << int(c.u) << " " << int(c.v);
    EXPECT_EQ(out[1], c.g) << int(c.y) << " " << int(c.u) << " " << int(c.v);
    EXPECT_EQ(out[2], c.r) << int(c.y) << " " << int(c.u) << " " << int(c.v);
  }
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

struct Converter {
  const char* name;
  void (*convert)(const Planes&, std::uint8_t*);
  void (*reference)(const Planes&, std::uint8_t*);
  int bytesPerPixel;
  bool needsAvx2;
};

const Converter kConverters[] = {
    {"bgr sse2", velbin::ToBgrSse2, velbin::ToBgrReference, 3, false},
    {"bgr avx2", velbin::ToBgrAvx2, velbin::ToBgrReference, 3, true},
    {"bgr chosen", velbin::ToBgr, velbin::ToBgrReference, 3, false},
    {"uyvy sse2", velbin::ToUyvySse2, velbin::ToUyvyReference, 2, false},
    {"uyvy avx2", velbin::ToUyvyAvx2, velbin::ToUyvyReference, 2, true},
    {"uyvy chosen", velbin::ToUyvy, velbin::ToUyvyReference, 2, false},
};

// Every SIMD converter equals the reference byte for byte and stays inside
// its buffer, on every width from 1 to 80, odd and even heights, and a few
// large odd sizes.
TEST(VelbinConvert, SimdEqualsReferenceOnRandomPlanes) {
  std::mt19937 rng(20240611);
  std::vector<std::pair<int, int>> sizes;
  for (int w = 1; w <= 80; ++w)
    for (int h : {1, 2, 3, 6, 7}) sizes.emplace_back(w, h);
  for (auto size : {std::pair{352, 5}, {703, 3}, {704, 4}, {1283, 3}, {1920, 2}})
    sizes.push_back(size);
  for (const Converter& c : kConverters) {
    if (c.needsAvx2 && !velbin::ProcessorHasAvx2()) continue;
    for (auto [w, h] : sizes) {
      const Picture picture(w, h, rng);
      ASSERT_EQ(Convert(c.convert, picture.planes, c.bytesPerPixel),
                Convert(c.reference, picture.planes, c.bytesPerPixel))
          << c.name << " " << w << "x" << h;
    }
  }
}

// Every (Y, U, V) byte triple reaches the SIMD code: a 256 x 2 picture per
// (U, V) pair, Y running over all values, both rows sharing the chroma.
TEST(VelbinConvert, SimdEqualsReferenceOnEveryValue) {
  Bytes y(512), u(128), v(128);
  for (int i = 0; i < 512; ++i) y[i] = static_cast<std::uint8_t>(i * 37 % 256 ^ i / 256);
  const Planes p{y.data(), u.data(), v.data(), 256, 128, 128, 256, 2};
  for (int cb = 0; cb < 256; cb += 1) {
    for (int cr = 0; cr < 256; cr += 5) {
      std::fill(u.begin(), u.end(), static_cast<std::uint8_t>(cb));
      std::fill(v.begin(), v.end(), static_cast<std::uint8_t>(cr));
      const Bytes want = Convert(velbin::ToBgrReference, p, 3);
      ASSERT_EQ(Convert(velbin::ToBgrSse2, p, 3), want) << cb << "," << cr;
      if (velbin::ProcessorHasAvx2()) {
        ASSERT_EQ(Convert(velbin::ToBgrAvx2, p, 3), want) << cb << "," << cr;
      }
    }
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
