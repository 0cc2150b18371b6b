// Every vector conversion against the plain reference: odd and even sizes,
// padded strides, rows bottom-up, planar and NV12 sources, every value of
// Y, U and V, with the pictures in buffers that end (or start) at an
// inaccessible page so that a read or write past them faults at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "picture/convert.h"
#include "picture/scale.h"
#include "platform/testing/guard_page.h"

namespace picture::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using dvr::testing::GuardedBuffer;

constexpr std::uint8_t kFill = 0xA5;  // what GuardedBuffer fills with

const Isa kVectorIsas[] = {Isa::kSse2, Isa::kAvx2, Isa::kAvx512};

std::string Name(Isa isa) {
  switch (isa) {
    case Isa::kPlain: return "plain";
    case Isa::kSse2: return "sse2";
    case Isa::kAvx2: return "avx2";
    case Isa::kAvx512: return "avx512";
  }
  return "?";
}

// Rows of `rowBytes` bytes, `stride` apart, in a buffer that ends at a
// guard page (or, with `front`, starts right after one).
struct GuardedPlane {
  GuardedPlane(std::size_t rowBytes, int rows, std::ptrdiff_t stride, bool front)
      : rowBytes(rowBytes), rows(rows), stride(stride) {
    const std::size_t span = static_cast<std::size_t>(std::abs(stride)) * static_cast<std::size_t>(rows - 1) + rowBytes;
    buffer = std::make_unique<GuardedBuffer>(front ? GuardedBuffer::Front(span) : GuardedBuffer(span));
    first = stride >= 0 ? buffer->data() : buffer->data() + span - rowBytes;
  }
  Bytes Rows() const {
    Bytes out;
    for (int r = 0; r < rows; ++r) out.insert(out.end(), first + r * stride, first + r * stride + rowBytes);
    return out;
  }
  // Bytes between the rows that no conversion may touch.
  bool PaddingUntouched() const {
    const std::size_t gap = static_cast<std::size_t>(std::abs(stride)) - rowBytes;
    for (int r = 0; r + 1 < rows; ++r) {
      const std::uint8_t* row = first + r * stride;
      const std::uint8_t* after = stride > 0 ? row + rowBytes : row - gap;
      for (std::size_t i = 0; i < gap; ++i)
        if (after[i] != kFill) return false;
    }
    return true;
  }
  std::size_t rowBytes;
  int rows;
  std::ptrdiff_t stride;
  std::unique_ptr<GuardedBuffer> buffer;
  std::uint8_t* first = nullptr;
};

// A source picture of random bytes; each plane ends at a guard page and
// its rows lie a few bytes further apart than they are long.
struct Source {
  Source(int width, int height, bool interleaved, std::mt19937& rng) {
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    const int pad = static_cast<int>(rng() % 5);
    y = std::make_unique<GuardedPlane>(width, height, width + pad, false);
    if (interleaved) {
      u = std::make_unique<GuardedPlane>(2 * cw, ch, 2 * cw + 2 * pad, false);
    } else {
      u = std::make_unique<GuardedPlane>(cw, ch, cw + pad, false);
      v = std::make_unique<GuardedPlane>(cw, ch, cw + 3 * pad, false);
    }
    for (GuardedPlane* plane : {y.get(), u.get(), v.get()})
      if (plane)
        for (std::size_t i = 0; i < plane->buffer->size(); ++i) plane->buffer->data()[i] = static_cast<std::uint8_t>(rng());
    picture = interleaved ? SemiPlanar(y->first, y->stride, u->first, u->stride, width, height)
                          : Planar(y->first, y->stride, u->first, u->stride, v->first, v->stride, width, height);
  }
  std::unique_ptr<GuardedPlane> y, u, v;
  Yuv420 picture;
};

// A conversion into one or more planes: their row bytes and rows for a
// picture size, and the call.
struct Conversion {
  const char* name;
  std::function<std::vector<std::pair<std::size_t, int>>(int, int)> shapes;
  std::function<void(Isa, const Yuv420&, std::uint8_t**, const std::ptrdiff_t*)> run;
};

std::vector<std::pair<std::size_t, int>> Packed(int w, int h, int bytesPerPixel) {
  return {{static_cast<std::size_t>(w) * bytesPerPixel, h}};
}

const Conversion kConversions[] = {
    {"bgr24 six-bit", [](int w, int h) { return Packed(w, h, 3); },
     [](Isa isa, const Yuv420& s, std::uint8_t** d, const std::ptrdiff_t* st) {
       ToBgr24With(isa, s, RgbFormula::kSixBitFraction, d[0], st[0]);
     }},
    {"bgr24 sixteen-bit", [](int w, int h) { return Packed(w, h, 3); },
     [](Isa isa, const Yuv420& s, std::uint8_t** d, const std::ptrdiff_t* st) {
       ToBgr24With(isa, s, RgbFormula::kSixteenBitFraction, d[0], st[0]);
     }},
    {"uyvy", [](int w, int h) { return Packed(w, h, 2); },
     [](Isa isa, const Yuv420& s, std::uint8_t** d, const std::ptrdiff_t* st) { ToUyvyWith(isa, s, d[0], st[0]); }},
    {"yuy2", [](int w, int h) { return Packed(w, h, 2); },
     [](Isa isa, const Yuv420& s, std::uint8_t** d, const std::ptrdiff_t* st) { ToYuy2With(isa, s, d[0], st[0]); }},
    {"planar",
     [](int w, int h) {
       const std::size_t cw = static_cast<std::size_t>(w + 1) / 2;
       return std::vector<std::pair<std::size_t, int>>{{w, h}, {cw, (h + 1) / 2}, {cw, (h + 1) / 2}};
     },
     [](Isa isa, const Yuv420& s, std::uint8_t** d, const std::ptrdiff_t* st) {
       ToPlanarWith(isa, s, d[0], st[0], d[1], st[1], d[2], st[2]);
     }},
    {"semi-planar",
     [](int w, int h) {
       const std::size_t cw = static_cast<std::size_t>(w + 1) / 2;
       return std::vector<std::pair<std::size_t, int>>{{w, h}, {2 * cw, (h + 1) / 2}};
     },
     [](Isa isa, const Yuv420& s, std::uint8_t** d, const std::ptrdiff_t* st) {
       ToSemiPlanarWith(isa, s, d[0], st[0], d[1], st[1]);
     }},
};

enum class Placement { kTight, kPadded, kBottomUp };

// Runs the conversion into guarded planes placed so; returns every plane's
// picture bytes, and fails the test when padding between rows changed.
std::vector<Bytes> Convert(const Conversion& c, Isa isa, const Yuv420& s, Placement placement) {
  std::vector<std::unique_ptr<GuardedPlane>> planes;
  std::vector<std::uint8_t*> firsts;
  std::vector<std::ptrdiff_t> strides;
  for (auto [rowBytes, rows] : c.shapes(s.width, s.height)) {
    const auto row = static_cast<std::ptrdiff_t>(rowBytes);
    const std::ptrdiff_t stride = placement == Placement::kTight    ? row
                                  : placement == Placement::kPadded ? row + 7
                                                                    : -row;
    planes.push_back(std::make_unique<GuardedPlane>(rowBytes, rows, stride, placement == Placement::kBottomUp));
    firsts.push_back(planes.back()->first);
    strides.push_back(stride);
  }
  c.run(isa, s, firsts.data(), strides.data());
  std::vector<Bytes> out;
  for (const auto& plane : planes) {
    EXPECT_TRUE(plane->PaddingUntouched()) << c.name << " " << Name(isa);
    out.push_back(plane->Rows());
  }
  return out;
}

std::vector<std::pair<int, int>> Sizes() {
  std::vector<std::pair<int, int>> sizes;
  for (int w = 1; w <= 140; ++w)
    for (int h : {1, 2, 3, 5}) sizes.emplace_back(w, h);
  for (auto size : {std::pair{95, 7}, {127, 3}, {352, 5}, {703, 3}, {704, 4}, {1283, 3}, {1921, 2}, {1920, 3}})
    sizes.push_back(size);
  return sizes;
}

// ---- the reference ----

struct Pixel {
  int y, u, v;
  std::uint8_t b, g, r;
};

// Values worked out by hand from the six-bit formula, saturation included.
TEST(PictureConvert, SixBitReferenceFollowsTheFormula) {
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
    std::uint8_t out[3] = {};
    PixelToBgr(RgbFormula::kSixBitFraction, c.y, c.u, c.v, out);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{c.b, c.g, c.r})) << c.y << " " << c.u << " " << c.v;
  }
}

// And from the sixteen-bit formula (Tamrix's, and the camera preview's).
TEST(PictureConvert, SixteenBitReferenceFollowsTheFormula) {
  const Pixel cases[] = {
      {16, 128, 128, 0, 0, 0},         // (1220544 - 1220544) >> 16 for all three
      {235, 128, 128, 254, 254, 254},  // 17926740 - 1220544 >> 16 = 254.9
      {128, 128, 128, 130, 130, 130},
      {255, 255, 0, 255, 255, 73},     // R (19452420 - 14608704) >> 16 = 73.9; G past 255
      {0, 255, 255, 237, 0, 184},      // B (33724260 - 18148800) >> 16 = 237.6
      {0, 0, 0, 0, 135, 0},            // 8879424 >> 16 = 135.5; B and R below 0
      {81, 90, 240, 0, 0, 254},        // red: B -67116 and G -35262 shift to below 0
      {255, 255, 255, 255, 125, 255},  // G 8210814 >> 16 = 125.3 between two saturated
  };
  for (const Pixel& c : cases) {
    std::uint8_t out[3] = {};
    PixelToBgr(RgbFormula::kSixteenBitFraction, c.y, c.u, c.v, out);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{c.b, c.g, c.r})) << c.y << " " << c.u << " " << c.v;
  }
}

TEST(PictureConvert, ReferenceLayouts) {
  // 3 x 3: two chroma columns and rows; the last column and row use the
  // chroma of their block.
  const std::uint8_t y[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::uint8_t u[4] = {10, 11, 12, 13}, v[4] = {20, 21, 22, 23};
  const std::uint8_t uv[8] = {10, 20, 11, 21, 12, 22, 13, 23};
  const Yuv420 planar = Planar(y, 3, u, 2, v, 2, 3, 3);
  const Yuv420 nv12 = SemiPlanar(y, 3, uv, 4, 3, 3);
  for (const Yuv420& s : {planar, nv12}) {
    Bytes uyvy(18), yuy2(18);
    ToUyvyWith(Isa::kPlain, s, uyvy.data(), 6);
    ToYuy2With(Isa::kPlain, s, yuy2.data(), 6);
    EXPECT_EQ(uyvy, (Bytes{10, 1, 20, 2, 11, 3, 10, 4, 20, 5, 11, 6, 12, 7, 22, 8, 13, 9}));
    EXPECT_EQ(yuy2, (Bytes{1, 10, 2, 20, 3, 11, 4, 10, 5, 20, 6, 11, 7, 12, 8, 22, 9, 13}));
    Bytes py(9), pu(4), pv(4), sy(9), suv(8);
    ToPlanarWith(Isa::kPlain, s, py.data(), 3, pu.data(), 2, pv.data(), 2);
    ToSemiPlanarWith(Isa::kPlain, s, sy.data(), 3, suv.data(), 4);
    EXPECT_EQ(py, Bytes(y, y + 9));
    EXPECT_EQ(sy, Bytes(y, y + 9));
    EXPECT_EQ(pu, Bytes(u, u + 4));
    EXPECT_EQ(pv, Bytes(v, v + 4));
    EXPECT_EQ(suv, Bytes(uv, uv + 8));
    // Bottom-up BGR: picture row 2 comes first.
    Bytes bgr(27);
    ToBgr24With(Isa::kPlain, s, RgbFormula::kSixteenBitFraction, bgr.data() + 18, -9);
    std::uint8_t want[3];
    PixelToBgr(RgbFormula::kSixteenBitFraction, 9, 13, 23, want);
    EXPECT_EQ(Bytes(bgr.begin() + 6, bgr.begin() + 9), Bytes(want, want + 3));
    PixelToBgr(RgbFormula::kSixteenBitFraction, 1, 10, 20, want);
    EXPECT_EQ(Bytes(bgr.begin() + 18, bgr.begin() + 21), Bytes(want, want + 3));
  }
}

TEST(PictureConvert, NothingHappensWithoutAPicture) {
  Bytes out(16, kFill);
  const std::uint8_t plane[4] = {};
  ToBgr24(Planar(plane, 2, plane, 1, nullptr, 1, 2, 2), RgbFormula::kSixBitFraction, out.data(), 6);
  ToUyvy(Planar(plane, 2, plane, 1, plane, 1, 0, 2), out.data(), 4);
  ToYuy2(SemiPlanar(plane, 2, plane, 2, 2, -1), out.data(), 4);
  ToUyvy(SemiPlanar(plane, 2, plane, 2, 2, 2), nullptr, 4);
  EXPECT_EQ(out, Bytes(16, kFill));
}

TEST(PictureConvert, CopyRowsCopiesWholePlanesOrRowByRow) {
  Bytes src(40), dst(40, 0);
  for (int i = 0; i < 40; ++i) src[i] = static_cast<std::uint8_t>(i);
  CopyRows(src.data(), 10, dst.data(), 10, 10, 4);
  EXPECT_EQ(dst, src);
  Bytes narrow(24, 0);
  CopyRows(src.data(), 10, narrow.data(), 8, 6, 3);
  EXPECT_EQ(narrow, (Bytes{0, 1, 2, 3, 4, 5, 0, 0, 10, 11, 12, 13, 14, 15, 0, 0, 20, 21, 22, 23, 24, 25, 0, 0}));
}

// ---- the vector code ----

TEST(PictureConvert, TheChosenCodeIsAvailable) {
  EXPECT_TRUE(IsaAvailable(ChosenIsa()));
  EXPECT_NE(ChosenIsa(), Isa::kPlain);
}

// Every conversion, every vector instruction set, both kinds of source:
// byte for byte the reference, inside its buffers, at every width from 1 to
// 140 and some large odd ones, tight, padded and bottom-up.
TEST(PictureConvert, VectorCodeEqualsTheReferenceAtOddSizesInsideGuardPages) {
  std::mt19937 rng(20240611);
  for (auto [w, h] : Sizes())
    for (bool interleaved : {false, true}) {
      const Source source(w, h, interleaved, rng);
      for (const Conversion& c : kConversions)
        for (Placement placement : {Placement::kTight, Placement::kPadded, Placement::kBottomUp}) {
          const std::vector<Bytes> want = Convert(c, Isa::kPlain, source.picture, placement);
          for (Isa isa : kVectorIsas) {
            if (!IsaAvailable(isa)) continue;
            ASSERT_EQ(Convert(c, isa, source.picture, placement), want)
                << c.name << " " << Name(isa) << " " << w << "x" << h << (interleaved ? " nv12" : " i420")
                << " placement " << static_cast<int>(placement);
          }
        }
    }
}

// The vector code may pick its way by where the rows start (whole cache
// lines are written as such): every start within a cache line gives the
// reference's bytes, and nothing outside the rows.
TEST(PictureConvert, VectorCodeEqualsTheReferenceAtEveryRowAlignment) {
  std::mt19937 rng(7);
  for (auto [w, h] : {std::pair{200, 3}, {131, 2}, {64, 2}, {192, 3}, {256, 2}}) {
    const Source source(w, h, false, rng), nv12(w, h, true, rng);
    for (const Conversion& c : kConversions) {
      const auto shape = c.shapes(w, h)[0];
      if (c.shapes(w, h).size() != 1) continue;  // packed layouts only
      const std::size_t span = shape.first * static_cast<std::size_t>(h);
      const auto stride = static_cast<std::ptrdiff_t>(shape.first);
      for (const Source* s : {&source, &nv12}) {
        Bytes want(span);
        std::uint8_t* wantRow = want.data();
        c.run(Isa::kPlain, s->picture, &wantRow, &stride);
        for (std::size_t offset = 0; offset < 64; ++offset)
          for (Isa isa : kVectorIsas) {
            if (!IsaAvailable(isa)) continue;
            GuardedBuffer buffer(offset + span);
            std::uint8_t* first = buffer.data() + offset;
            c.run(isa, s->picture, &first, &stride);
            ASSERT_TRUE(Bytes(first, first + span) == want) << c.name << " " << Name(isa) << " " << w << "x" << h
                                                             << " offset " << offset;
            ASSERT_TRUE(std::all_of(buffer.data(), first, [](std::uint8_t b) { return b == kFill; }));
          }
      }
    }
  }
}

// Every (Y, U, V) triple through both formulas: per V a 512 x 128 picture
// whose chroma samples run through every U along the row and whose 64 row
// pairs give each sample every Y.
TEST(PictureConvert, VectorRgbEqualsTheReferenceOnEveryValue) {
  constexpr int kWidth = 512, kHeight = 128;
  Bytes y(kWidth * kHeight), u(256 * 64), v(256 * 64), uv(512 * 64);
  for (int r = 0; r < kHeight; ++r)
    for (int x = 0; x < kWidth; ++x) y[r * kWidth + x] = static_cast<std::uint8_t>(x % 2 + 2 * (r % 2) + 4 * (r / 2));
  Bytes want(kWidth * kHeight * 3), got(want.size()), xrgb(kWidth * kHeight * 4);
  for (int cr = 0; cr < 256; ++cr) {
    for (int row = 0; row < 64; ++row)
      for (int i = 0; i < 256; ++i) {
        u[row * 256 + i] = uv[row * 512 + 2 * i] = static_cast<std::uint8_t>(i);
        v[row * 256 + i] = uv[row * 512 + 2 * i + 1] = static_cast<std::uint8_t>(cr);
      }
    const Yuv420 sources[] = {Planar(y.data(), kWidth, u.data(), 256, v.data(), 256, kWidth, kHeight),
                              SemiPlanar(y.data(), kWidth, uv.data(), 512, kWidth, kHeight)};
    for (RgbFormula formula : {RgbFormula::kSixBitFraction, RgbFormula::kSixteenBitFraction}) {
      ToBgr24With(Isa::kPlain, sources[0], formula, want.data(), kWidth * 3);
      Bytes wantXrgb(xrgb.size(), 0);
      for (std::size_t i = 0; i < want.size() / 3; ++i) std::memcpy(&wantXrgb[4 * i], &want[3 * i], 3);
      for (const Yuv420& s : sources)
        for (Isa isa : kVectorIsas) {
          if (!IsaAvailable(isa)) continue;
          ToBgr24With(isa, s, formula, got.data(), kWidth * 3);
          ASSERT_TRUE(got == want) << "V " << cr << " " << Name(isa) << (s.interleaved ? " nv12" : " i420")
                                   << (formula == RgbFormula::kSixBitFraction ? " six-bit" : " sixteen-bit");
          // The scaler at the picture's own size converts every pixel.
          Yuv420ToXrgbScaler scaler;
          ASSERT_TRUE(scaler.Prepare(kWidth, kHeight, kWidth, kHeight));
          scaler.ScaleWith(isa, s, formula, xrgb.data(), kWidth * 4);
          ASSERT_TRUE(xrgb == wantXrgb) << "V " << cr << " scaled " << Name(isa) << (s.interleaved ? " nv12" : " i420");
        }
    }
  }
}

// ---- scaled to 32-bit pixels ----

// The scaler against the whole picture converted by the reference and then
// sampled as GDI's stretch samples: shrinking to the tiles' sizes,
// enlarging, odd sizes, rows longer than its gathering buffer, planar and
// NV12 sources whose planes end at a guard page, destinations top-down and
// bottom-up with padding that must stay as it was.
TEST(PictureConvert, ScaledXrgbIsTheWholeConversionSampledAsGdiStretches) {
  struct Case {
    int srcWidth, srcHeight, dstWidth, dstHeight;
  };
  // 704 -> 100 and 134 -> 32 spread 32 columns' samples wider than the
  // permuting kernel's windows; 132 -> 32 fills them to the last byte.
  const Case cases[] = {{704, 480, 200, 150}, {352, 240, 133, 100}, {176, 120, 400, 300}, {1283, 3, 1280, 2},
                        {1, 1, 1, 1},         {1, 1, 9, 4},         {3, 3, 7, 5},         {9, 7, 8, 3},
                        {17, 5, 16, 5},       {33, 9, 11, 17},      {2, 2, 1, 1},         {640, 3, 631, 2},
                        {704, 480, 100, 75},  {132, 4, 32, 2},      {134, 4, 32, 2},      {127, 5, 32, 3},
                        {64, 2, 33, 1}};
  std::mt19937 rng(99);
  for (const Case& c : cases)
    for (bool interleaved : {false, true}) {
      const Source source(c.srcWidth, c.srcHeight, interleaved, rng);
      Yuv420ToXrgbScaler scaler;
      ASSERT_TRUE(scaler.Prepare(c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight));
      for (RgbFormula formula : {RgbFormula::kSixBitFraction, RgbFormula::kSixteenBitFraction}) {
        const std::size_t row = static_cast<std::size_t>(c.srcWidth) * 3;
        Bytes whole(row * static_cast<std::size_t>(c.srcHeight));
        ToBgr24With(Isa::kPlain, source.picture, formula, whole.data(), static_cast<std::ptrdiff_t>(row));
        Bytes want(static_cast<std::size_t>(c.dstWidth) * c.dstHeight * 4);
        for (int v = 0; v < c.dstHeight; ++v)
          for (int u = 0; u < c.dstWidth; ++u) {
            const int x = static_cast<int>((2ll * u + 1) * c.srcWidth / (2ll * c.dstWidth));
            const int y = static_cast<int>((2ll * v + 1) * c.srcHeight / (2ll * c.dstHeight));
            std::memcpy(&want[(static_cast<std::size_t>(v) * c.dstWidth + u) * 4], &whole[y * row + x * 3], 3);
          }
        for (Isa isa : {Isa::kPlain, Isa::kSse2, Isa::kAvx2, Isa::kAvx512})
          for (bool bottomUp : {false, true}) {
            if (!IsaAvailable(isa)) continue;
            const auto rowBytes = static_cast<std::size_t>(c.dstWidth) * 4;
            const auto padded = static_cast<std::ptrdiff_t>(rowBytes + 4);
            GuardedPlane out(rowBytes, c.dstHeight, bottomUp ? -padded : padded, false);
            scaler.ScaleWith(isa, source.picture, formula, out.first, out.stride);
            ASSERT_TRUE(out.Rows() == want) << c.srcWidth << "x" << c.srcHeight << " -> " << c.dstWidth << "x"
                                            << c.dstHeight << " " << Name(isa) << (interleaved ? " nv12" : " i420")
                                            << (bottomUp ? " bottom-up" : "");
            ASSERT_TRUE(out.PaddingUntouched());
          }
      }
    }
}

TEST(PictureConvert, ScalerLeavesWhatItWasNotPreparedFor) {
  const std::uint8_t plane[16] = {};
  Bytes out(64, kFill);
  Yuv420ToXrgbScaler scaler;
  scaler.Scale(Planar(plane, 4, plane, 2, plane, 2, 4, 4), RgbFormula::kSixBitFraction, out.data(), 8);
  ASSERT_TRUE(scaler.Prepare(4, 4, 2, 2));
  scaler.Scale(Planar(plane, 4, plane, 2, plane, 2, 4, 2), RgbFormula::kSixBitFraction, out.data(), 8);
  scaler.Scale(Planar(plane, 4, plane, 2, nullptr, 2, 4, 4), RgbFormula::kSixBitFraction, out.data(), 8);
  EXPECT_EQ(out, Bytes(64, kFill));
  EXPECT_FALSE(scaler.Prepare(4, 4, 0, 2));
  scaler.Scale(Planar(plane, 4, plane, 2, plane, 2, 4, 4), RgbFormula::kSixBitFraction, out.data(), 8);
  EXPECT_EQ(out, Bytes(64, kFill));
}

}  // namespace
}  // namespace picture::testing
