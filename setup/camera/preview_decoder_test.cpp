// Preview frame decoding with real MPEG-4 and JPEG frames, and the 4:2:0
// conversion.
#include "setup/camera/preview_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "setup/camera/jpeg_test_support.h"
#include "platform/testing/guard_page.h"
#include "setup/camera/i420_to_bgr24.h"
#include "tools/recorder-sim/media_encode.h"

namespace {

using dvr::testing::GuardedBuffer;

// An I420 picture of one Y value per row and constant chroma.
std::vector<BYTE> I420(int w, int h, const std::vector<BYTE>& rowY, BYTE u, BYTE v) {
  const size_t chroma = static_cast<size_t>((w + 1) / 2) * ((h + 1) / 2);
  std::vector<BYTE> p(static_cast<size_t>(w) * h + 2 * chroma);
  for (int y = 0; y < h; ++y) std::memset(&p[static_cast<size_t>(y) * w], rowY[static_cast<size_t>(y)], static_cast<size_t>(w));
  std::memset(&p[static_cast<size_t>(w) * h], u, chroma);
  std::memset(&p[static_cast<size_t>(w) * h + chroma], v, chroma);
  return p;
}

TEST(I420ToBgr24, FixedCoefficientsAndReversedRows) {
  struct Case {
    BYTE y, u, v;
    BYTE b, g, r;
  };
  const Case cases[] = {
      {16, 128, 128, 0, 0, 0},       // black
      {235, 128, 128, 254, 254, 254},  // white as the coefficients give it
      {81, 90, 240, 0, 0, 254},      // red
      {255, 255, 255, 255, 125, 255},  // clamped at the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.y} << "/" << int{c.u} << "/" << int{c.v});
    const auto src = I420(2, 2, {c.y, c.y}, c.u, c.v);
    BYTE out[12];
    EXPECT_EQ(ConvertI420ToBgr24(src.data(), out, 2, 2), 1);
    for (int px = 0; px < 4; ++px) {
      EXPECT_EQ(out[3 * px], c.b);
      EXPECT_EQ(out[3 * px + 1], c.g);
      EXPECT_EQ(out[3 * px + 2], c.r);
    }
  }
  // Source row 0 (black) lands on the last destination row.
  const auto rows = I420(4, 2, {16, 235}, 128, 128);
  BYTE out[24];
  ConvertI420ToBgr24(rows.data(), out, 4, 2);
  EXPECT_EQ(out[0], 254);
  EXPECT_EQ(out[12], 0);
}

TEST(I420ToBgr24, OddSizesConvertEveryPixelWithinThePlanes) {
  for (auto [w, h] : {std::pair{5, 3}, std::pair{1, 1}, std::pair{7, 2}, std::pair{2, 5}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const auto planes = I420(w, h, std::vector<BYTE>(static_cast<size_t>(h), 16), 128, 128);
    // Both ends of both buffers against inaccessible pages.
    GuardedBuffer src(planes.size());
    GuardedBuffer srcFront = GuardedBuffer::Front(planes.size());
    std::memcpy(src.data(), planes.data(), planes.size());
    std::memcpy(srcFront.data(), planes.data(), planes.size());
    GuardedBuffer dst(static_cast<size_t>(w) * h * 3);
    GuardedBuffer dstFront = GuardedBuffer::Front(dst.size());
    ConvertI420ToBgr24(src.data(), dst.data(), w, h);
    ConvertI420ToBgr24(srcFront.data(), dstFront.data(), w, h);
    for (size_t i = 0; i < dst.size(); ++i) {
      ASSERT_EQ(dst.data()[i], 0) << i;  // every pixel written (the buffer began as 0xA5)
      ASSERT_EQ(dstFront.data()[i], 0) << i;
    }
  }
  BYTE untouched = 7;
  EXPECT_EQ(ConvertI420ToBgr24(&untouched, &untouched, 4, 0), 1);
  EXPECT_EQ(untouched, 7);
}

TEST(I420ToBgr24, WidePicturesGiveThePixelRuleEverywhere) {
  // Wide rows go sixteen pixels at a time: every pixel must still be the
  // per-pixel rule, at any width and on any data.
  auto rule = [](int y, int u, int v, int* bgr) {
    const int terms[3] = {76284 * y + 132252 * u - 18148800, 76284 * y - 53281 * v - 25625 * u + 8879424,
                          76284 * y + 104595 * v - 14608704};
    for (int i = 0; i < 3; ++i) bgr[i] = std::clamp(terms[i] >> 16, 0, 255);
  };
  unsigned seed = 12345;
  auto next = [&] { return static_cast<BYTE>((seed = seed * 1103515245u + 12345u) >> 16); };
  for (auto [w, h] : {std::pair{48, 4}, std::pair{37, 3}, std::pair{704, 2}, std::pair{33, 5}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const int cw = (w + 1) / 2;
    const size_t chroma = static_cast<size_t>(cw) * ((h + 1) / 2);
    std::vector<BYTE> src(static_cast<size_t>(w) * h + 2 * chroma);
    for (BYTE& b : src) b = next();
    GuardedBuffer dst(static_cast<size_t>(w) * h * 3);
    ConvertI420ToBgr24(src.data(), dst.data(), w, h);
    for (int row = 0; row < h; ++row) {
      for (int x = 0; x < w; ++x) {
        int bgr[3];
        const size_t c = static_cast<size_t>(row / 2) * cw + x / 2;
        rule(src[static_cast<size_t>(row) * w + x], src[static_cast<size_t>(w) * h + c],
             src[static_cast<size_t>(w) * h + chroma + c], bgr);
        const BYTE* out = dst.data() + (static_cast<size_t>(h - 1 - row) * w + x) * 3;
        ASSERT_EQ(out[0], bgr[0]) << x << "," << row;
        ASSERT_EQ(out[1], bgr[1]) << x << "," << row;
        ASSERT_EQ(out[2], bgr[2]) << x << "," << row;
      }
    }
  }
}

// The frame in memory that ends where the caller's length ends.
GuardedBuffer Frame(const std::vector<BYTE>& bytes) {
  GuardedBuffer b(bytes.size());
  std::memcpy(b.data(), bytes.data(), bytes.size());
  return b;
}

TEST(PreviewDecoder, AJpegDecodesToItsSizeWithRowsTopDown) {
  const auto jpeg = recorder_sim::EncodeJpeg(64, 48, 3);
  ASSERT_FALSE(jpeg.empty());
  const GuardedBuffer frame = Frame(jpeg);
  CPreviewDecoder dec;
  int w = 0, h = 0;
  DWORD size = 0;
  ASSERT_EQ(dec.DecodeFrame(kCodecJpeg, frame.data(), static_cast<int>(frame.size()), &w, &h, &size), 1);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_EQ(size, 64u * 48 * 3);

  // The same JPEG asked for bottom-up rows: our first row is its last.
  const std::vector<BYTE> upward = corvane::camera::testing::JpegBottomUp(jpeg, 64, 48);
  ASSERT_EQ(upward.size(), 64u * 48 * 3);
  const size_t row = 64 * 3;
  EXPECT_EQ(std::memcmp(dec.GetPicture(), &upward[47 * row], row), 0);
  EXPECT_NE(std::memcmp(dec.GetPicture(), &upward[0], row), 0);
}

struct Decoded {
  int ok, width, height;
  DWORD size;
  std::vector<BYTE> picture;
};

Decoded Decode(CPreviewDecoder& dec, int codec, const std::vector<BYTE>& bytes, int width = 0, int height = 0) {
  const GuardedBuffer frame = Frame(bytes);
  Decoded d{0, width, height, 0, {}};
  d.ok = dec.DecodeFrame(codec, frame.data(), static_cast<int>(frame.size()), &d.width, &d.height, &d.size);
  if (d.ok) d.picture.assign(dec.GetPicture(), dec.GetPicture() + d.size);
  return d;
}

TEST(PreviewDecoder, AnMpeg4SizeChangeReopensTheDecoder) {
  const auto small = recorder_sim::EncodeMpeg4(176, 144, 2);
  const auto large = recorder_sim::EncodeMpeg4(352, 288, 1);
  ASSERT_EQ(small.size(), 2u);
  ASSERT_EQ(large.size(), 1u);
  CPreviewDecoder dec;
  Decoded d = Decode(dec, kCodecMpeg4, small[0], 176, 144);
  ASSERT_EQ(d.ok, 1);
  EXPECT_EQ(d.width, 176);
  EXPECT_EQ(d.height, -144);  // bottom-up
  EXPECT_EQ(d.size, 176u * 144 * 3);
  EXPECT_EQ(Decode(dec, kCodecMpeg4, small[1], 176, 144).ok, 1);
  EXPECT_EQ(dec.GetMpeg4OpenCount(), 1);
  d = Decode(dec, kCodecMpeg4, large[0], 352, 288);
  ASSERT_EQ(d.ok, 1);
  EXPECT_EQ(d.height, -288);
  EXPECT_EQ(dec.GetMpeg4OpenCount(), 2);
  EXPECT_EQ(dec.GetMpeg4Width(), 352);
  dec.CloseDecoder();
  EXPECT_EQ(dec.GetPicture(), nullptr);
  EXPECT_EQ(dec.GetMpeg4Width(), 0);
}

TEST(PreviewDecoder, JpegAndMpeg4FramesOfOtherSizesAlternate) {
  const auto mpeg4 = recorder_sim::EncodeMpeg4(176, 144, 3);
  ASSERT_EQ(mpeg4.size(), 3u);
  CPreviewDecoder reference;
  std::vector<Decoded> expected;
  for (const auto& f : mpeg4) expected.push_back(Decode(reference, kCodecMpeg4, f, 176, 144));

  struct Case {
    const char* what;
    int jpegWidth, jpegHeight;
  };
  for (const Case& c : {Case{"a larger JPEG", 352, 288}, Case{"a smaller JPEG", 64, 48}}) {
    SCOPED_TRACE(c.what);
    CPreviewDecoder dec;
    EXPECT_EQ(Decode(dec, kCodecMpeg4, mpeg4[0], 176, 144).picture, expected[0].picture);
    const Decoded j = Decode(dec, kCodecJpeg, recorder_sim::EncodeJpeg(c.jpegWidth, c.jpegHeight, 1));
    ASSERT_EQ(j.ok, 1);
    EXPECT_EQ(j.width, c.jpegWidth);
    EXPECT_EQ(j.height, c.jpegHeight);
    // The MPEG-4 stream goes on in its own decoder, at its own size.
    const Decoded next = Decode(dec, kCodecMpeg4, mpeg4[1], 176, 144);
    ASSERT_EQ(next.ok, 1);
    EXPECT_EQ(next.height, -144);
    EXPECT_EQ(next.picture, expected[1].picture);
    EXPECT_EQ(dec.GetMpeg4OpenCount(), 1);
  }
}

TEST(PreviewDecoder, RefusedFramesKeepTheBuffer) {
  const auto jpeg = recorder_sim::EncodeJpeg(64, 48, 0);
  CPreviewDecoder dec;
  ASSERT_EQ(Decode(dec, kCodecJpeg, jpeg).ok, 1);
  const BYTE* buffer = dec.GetPicture();
  const std::vector<BYTE> picture(buffer, buffer + 64 * 48 * 3);

  auto corrupt = jpeg;
  for (size_t i = 2; i < corrupt.size(); ++i) corrupt[i] = static_cast<BYTE>(i * 7);
  std::vector<BYTE> truncated(jpeg.begin(), jpeg.begin() + 20);
  struct Case {
    const char* what;
    int codec;
    std::vector<BYTE> bytes;
    int width, height;
  };
  const Case cases[] = {
      {"codec 7", 7, jpeg, 64, 48},
      {"a corrupt JPEG", kCodecJpeg, corrupt, 0, 0},
      {"a cut JPEG", kCodecJpeg, truncated, 0, 0},
      {"MPEG-4 of width 0", kCodecMpeg4, jpeg, 0, 48},
      {"MPEG-4 of a huge size", kCodecMpeg4, jpeg, 60000, 60000},
      {"MPEG-4 that is no MPEG-4", kCodecMpeg4, std::vector<BYTE>(100, 0x55), 64, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decode(dec, c.codec, c.bytes, c.width, c.height).ok, 0);
    ASSERT_NE(dec.GetPicture(), nullptr);
    EXPECT_EQ(std::memcmp(dec.GetPicture(), picture.data(), picture.size()), 0);
  }
  int w = 64, h = 48;
  DWORD size = 0;
  EXPECT_EQ(dec.DecodeFrame(kCodecJpeg, jpeg.data(), CPreviewDecoder::kMaxFrameLength + 1, &w, &h, &size), 0);
  EXPECT_EQ(dec.DecodeFrame(kCodecJpeg, jpeg.data(), 0, &w, &h, &size), 0);
  EXPECT_EQ(dec.DecodeFrame(kCodecJpeg, nullptr, 10, &w, &h, &size), 0);
}

}  // namespace
