// Preview frame decoding with real MPEG-4 and JPEG frames.
#include "setup/camera/preview_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "setup/camera/jpeg_test_support.h"
#include "platform/testing/guard_page.h"
#include "tools/recorder-sim/media_encode.h"

namespace corvane::camera::testing {
namespace {

using dvr::testing::GuardedBuffer;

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
  // Our row 0 must equal row 47 of the bottom-up picture, which starts at byte 47 x 192 = 9024.
  // The second check shows that the first and last rows differ; without that the first would say
  // nothing about the order.
  EXPECT_EQ(std::memcmp(dec.GetPicture(), &upward[47 * row], row), 0);
  EXPECT_NE(std::memcmp(dec.GetPicture(), &upward[0], row), 0);
}

// One decode's answers with a copy of its picture, because the next frame overwrites the decoder's
// own buffer.
struct Decoded {
  int ok, width, height;
  DWORD size;
  std::vector<BYTE> picture;
};

// Only MPEG-4 reads the size passed in; a JPEG brings its own, hence the defaults of 0. After a
// refusal the result still holds the size passed in, and its picture is empty.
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
  // The second small frame matches the open decoder's size, so it goes through the same handle and
  // the count stays at 1.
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
  // The reference decoder sees the MPEG-4 frames alone and in order, so its pictures show what the
  // stream gives when no JPEG comes between.
  for (const auto& f : mpeg4) expected.push_back(Decode(reference, kCodecMpeg4, f, 176, 144));

  struct Case {
    const char* what;
    int jpegWidth, jpegHeight;
  };
  // The larger JPEG needs 352 x 288 x 3 = 304128 bytes, so the buffer of 78672 has to grow while
  // the MPEG-4 decoder is open. The smaller one needs 9216 and is written into the buffer as it
  // is.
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
  // A copy, since `buffer` points into the decoder and would show whatever a refused frame had
  // written there.
  const std::vector<BYTE> picture(buffer, buffer + 64 * 48 * 3);

  auto corrupt = jpeg;
  // The first two bytes stay, so the frame still begins with the JPEG start marker and fails only
  // further in.
  for (size_t i = 2; i < corrupt.size(); ++i) corrupt[i] = static_cast<BYTE>(i * 7);
  std::vector<BYTE> truncated(jpeg.begin(), jpeg.begin() + 20);
  struct Case {
    const char* what;
    int codec;
    std::vector<BYTE> bytes;
    int width, height;
  };
  // The cases fail at different steps: codec 7 in DecodeFrame, the sides 0 and 60000 in the size
  // check before a decoder is opened. The 0x55 bytes come with a valid size, so it is the codec
  // that has to refuse them.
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
    // GetPicture is asked again because the last case opens a 64 x 48 decoder, which grows the
    // buffer from 9216 to 64 x 53 x 3 = 10176 bytes and may move it.
    EXPECT_EQ(std::memcmp(dec.GetPicture(), picture.data(), picture.size()), 0);
  }
  int w = 64, h = 48;
  DWORD size = 0;
  // Called directly, since Decode takes the length from the bytes. The length is refused before
  // the data is read, so the short JPEG behind it does not matter.
  EXPECT_EQ(dec.DecodeFrame(kCodecJpeg, jpeg.data(), CPreviewDecoder::kMaxFrameLength + 1, &w, &h, &size), 0);
  EXPECT_EQ(dec.DecodeFrame(kCodecJpeg, jpeg.data(), 0, &w, &h, &size), 0);
  EXPECT_EQ(dec.DecodeFrame(kCodecJpeg, nullptr, 10, &w, &h, &size), 0);
}

}  // namespace
}  // namespace corvane::camera::testing
