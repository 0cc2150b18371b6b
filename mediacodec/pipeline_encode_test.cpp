// The encode pipeline over the real dispatcher and the software runtime:
// picture loading into NV12 surfaces, scripted encoder statuses through
// the exports, and real AVC and MPEG-2 streams decoded back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <mfxvideo.h>

#include "mediacodec/decode_reference.h"
#include "mediacodec/encode_settings.h"
#include "mediacodec/include/Tamrix.h"
#include "mediacodec/mfx_report.h"
#include "mediacodec/pipeline_encode.h"
#include "mediacodec/test_runtime.h"
#include "mediacodec/xarn_log_text.h"
#include "platform/files/host_path.h"

namespace tamrix {
namespace {

using testing::Bytes;

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A moving, smooth picture: frame `t` of a sequence, Y then U then V planes
// of the visible size (4:2:0).
testing::Yuv Synthetic(int width, int height, int t) {
  testing::Yuv p;
  p.width = width, p.height = height;
  p.y.resize(size_t(width) * height);
  p.u.resize(size_t(width / 2) * (height / 2));
  p.v.resize(p.u.size());
  // Each step of `t` shifts the pattern by three columns and one row, which gives the encoder
  // motion to follow. Luma stays within 58 to 198, so the cast to a byte never wraps.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.y[size_t(y) * width + x] =
          static_cast<uint8_t>(128 + 70 * std::sin((x + 3 * t) / 13.0) * std::cos((y + t) / 11.0));
  for (int y = 0; y < height / 2; ++y)
    for (int x = 0; x < width / 2; ++x) {
      // U runs from 96 to 159 and V from 113 to 160, again inside a byte. U changes along the
      // columns and V along the rows, so the two planes differ.
      p.u[size_t(y) * (width / 2) + x] = static_cast<uint8_t>(96 + (x + t) % 64);
      p.v[size_t(y) * (width / 2) + x] = static_cast<uint8_t>(160 - (y + t) % 48);
    }
  return p;
}

// Peak signal-to-noise ratio in decibels over the luma plane. Both pictures must have the same
// size and not be empty. Equal pictures give 99, as the formula would divide by zero; a mean
// squared error of 1 gives about 48.
double LumaPsnr(const testing::Yuv& a, const testing::Yuv& b) {
  double sum = 0;
  for (size_t i = 0; i < a.y.size(); ++i) sum += (a.y[i] - b.y[i]) * double(a.y[i] - b.y[i]);
  const double mse = sum / double(a.y.size());
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// ---- LoadPicture ----

// A 16 x 16 NV12 surface of our own whose visible 4 x 2 part starts at
// (2, 2), so that the crop offsets show.
struct SmallSurface {
  SmallSurface() {
    surface.Info.FourCC = MFX_FOURCC_NV12;
    surface.Info.Width = surface.Info.Height = 16;
    surface.Info.CropX = surface.Info.CropY = 2;
    surface.Info.CropW = 4, surface.Info.CropH = 2;
    // The planes point into this object's own vector, already sized by its member initialiser. A
    // copy of the struct would still point at the original's memory.
    surface.Data.Y = memory.data();
    surface.Data.UV = memory.data() + 16 * 16;
    surface.Data.PitchLow = 16;
  }
  // Rows count from the top of the surface, not of the crop: Luma(2) is the first visible row,
  // bytes 34 to 37.
  Bytes Luma(int row) const { return Bytes(memory.begin() + row * 16 + 2, memory.begin() + row * 16 + 6); }
  // Chroma rows start after the 256 luma bytes. The visible part begins at chroma row 1, bytes 274
  // to 277, because CropY 2 is halved.
  Bytes Chroma(int row) const {
    return Bytes(memory.begin() + 256 + row * 16 + 2, memory.begin() + 256 + row * 16 + 6);
  }
  Bytes memory = Bytes(16 * 16 * 3 / 2, 0);
  mfxFrameSurface1 surface{};
};

TEST(LoadPictureLayouts, EachLayoutLandsInTheCroppedNv12Planes) {
  testing::RuntimeScript script;
  ASSERT_TRUE(script.Loaded());
  const Bytes luma0{1, 2, 3, 4}, luma1{5, 6, 7, 8}, chroma{0xA1, 0xB1, 0xA2, 0xB2};
  const struct {
    int colourType;
    Bytes picture;
  } cases[] = {
      {3, {1, 2, 3, 4, 5, 6, 7, 8, 0xA1, 0xB1, 0xA2, 0xB2}},                     // NV12
      {2, {1, 2, 3, 4, 5, 6, 7, 8, 0xA1, 0xA2, 0xB1, 0xB2}},                     // YV12: U plane, V plane
      {1, {1, 0xA1, 2, 0xB1, 3, 0xA2, 4, 0xB2, 5, 0xC1, 6, 0xD1, 7, 0xC2, 8, 0xD2}},  // YUY2: row 1's chroma unused
      {0, {0xA1, 1, 0xB1, 2, 0xA2, 3, 0xB2, 4, 0xC1, 5, 0xD1, 6, 0xC2, 7, 0xD2, 8}},  // UYVY
  };
  for (const auto& c : cases) {
    // The pipeline's own 64 x 48 size has no part in the copy; LoadPicture takes its dimensions
    // from the surface, and only the colour from the pipeline.
    XarnEncodeParams params{0, MFX_IMPL_HARDWARE, c.colourType, 64, 48, 5, 1, 30, 30};
    EncodeSettings settings;
    ASSERT_EQ(BuildEncodeSettings(&params, &settings), MFX_ERR_NONE);
    CPipeline_Encode pipeline;
    ASSERT_EQ(pipeline.Init(&settings), MFX_ERR_NONE);
    SmallSurface small;
    ASSERT_EQ(pipeline.LoadPicture(c.picture.data(), &small.surface), MFX_ERR_NONE) << c.colourType;
    EXPECT_EQ(small.Luma(2), luma0) << c.colourType;
    EXPECT_EQ(small.Luma(3), luma1) << c.colourType;
    EXPECT_EQ(small.Chroma(1), chroma) << c.colourType;
    // No byte in the test pictures is zero, so each written byte shows up: 4 x 2 luma plus 4
    // chroma make 12. Any stray write into the zeroed memory would raise the count.
    size_t touched = 0;
    for (uint8_t b : small.memory) touched += b != 0;
    EXPECT_EQ(touched, 12u) << "nothing outside the crop rectangle, colour " << c.colourType;
  }
}

TEST(LoadPictureLayouts, Rgb3AndAnOverWideYv12AreRefused) {
  testing::RuntimeScript script;
  ASSERT_TRUE(script.Loaded());
  // Enough bytes for 4098 x 2 pixels at three bytes each.
  Bytes picture(4098 * 2 * 3, 1);
  for (int colourType : {5, 2}) {
    XarnEncodeParams params{0, MFX_IMPL_HARDWARE, colourType, 64, 48, 5, 1, 30, 30};
    EncodeSettings settings;
    ASSERT_EQ(BuildEncodeSettings(&params, &settings), MFX_ERR_NONE);
    CPipeline_Encode pipeline;
    ASSERT_EQ(pipeline.Init(&settings), MFX_ERR_NONE);
    SmallSurface small;
    // The refusal has to come before any copying, as this surface has only 16 bytes a row.
    if (colourType == 2) small.surface.Info.CropW = 4098;  // a half width above 2048
    EXPECT_EQ(pipeline.LoadPicture(picture.data(), &small.surface), MFX_ERR_UNSUPPORTED) << colourType;
    EXPECT_EQ(pipeline.LoadPicture(picture.data(), nullptr), MFX_ERR_NULL_PTR);
  }
}

// ---- statuses through the exports, over a real encoder ----

class EncodeFlow : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_.Loaded()); }
  // The handle stays null when SetUp or Open failed early, and then there is nothing to close.
  void TearDown() override {
    if (handle_) {
      EXPECT_EQ(XarnENCODE_Uninit(handle_), 1);
    }
  }
  // An encoder of NV12 pictures of the size at the quality level.
  void Open(int width, int height, int quality) {
    width_ = width, height_ = height;
    XarnEncodeParams params{0, MFX_IMPL_HARDWARE, 3, uint32_t(width), uint32_t(height), uint32_t(quality), 1, 30, 30};
    ASSERT_EQ(XarnENCODE_Initiailize(&handle_, &params), 1) << testing::XarnLogText();
    // Four bytes a pixel, the same rule as the pipeline's first bitstream buffer when the size
    // needs no alignment.
    output_.assign(size_t(width) * height * 4, 0);
  }
  int Encode(int t) {
    const testing::Yuv p = Synthetic(width_, height_, t);
    // Picture and output live in the fixture, so the pointers in `frame_` stay valid after the
    // call returns. The old `outLength` is not cleared here; a zero seen by a test was written by
    // the call itself.
    picture_ = testing::Expected(p, MFX_FOURCC_NV12);
    frame_.picture = picture_.data();
    frame_.output = output_.data();
    return XarnENCODE_Process(handle_, &frame_);
  }

  testing::RuntimeScript script_;
  void* handle_ = nullptr;
  int width_ = 0, height_ = 0;
  Bytes picture_, output_;
  XarnEncodeFrame frame_{};
};

TEST_F(EncodeFlow, ABitstreamTooSmallIsEnlargedOnceAndLaterFramesStillEncode) {
  // At quality 1 the encoder's maximum bitrate (200 kbit/s, 200,000 bytes)
  // is below the first buffer (4 x 352 x 288 = 405,504 bytes).
  Open(352, 288, 1);
  // The scripted status applies to the next call only, so the resubmission reaches the real
  // encoder.
  script_.Next("MFXVideoENCODE_EncodeFrameAsync", MFX_ERR_NOT_ENOUGH_BUFFER);
  EXPECT_EQ(Encode(0), 1);
  EXPECT_GT(frame_.outLength, 0u) << "the retry into the larger buffer encoded the picture";
  // EnlargeBitstream asks for the parameters once per run, so this count shows that the buffer
  // grew a single time.
  EXPECT_EQ(script_.Calls("MFXVideoENCODE_GetVideoParam"), 1u);
  for (int t = 1; t < 4; ++t) {
    EXPECT_EQ(Encode(t), 1) << t;
    EXPECT_GT(frame_.outLength, 0u) << t;
  }
}

TEST_F(EncodeFlow, MoreDataLogsTheInternalErrorsAndClearsTheLength) {
  Open(64, 48, 5);
  // A first good frame leaves a nonzero length behind; without it the zero checked below would
  // prove nothing.
  ASSERT_EQ(Encode(0), 1);
  ASSERT_GT(frame_.outLength, 0u);
  script_.Next("MFXVideoENCODE_EncodeFrameAsync", MFX_ERR_MORE_DATA);
  // No work was queued, so the pool reports nothing to wait for and EncodeFrame turns that into
  // success.
  EXPECT_EQ(Encode(1), 1) << "nothing to copy is no error";
  EXPECT_EQ(frame_.outLength, 0u) << "not the previous frame's length";
  const std::string log = testing::XarnLogText();
  EXPECT_EQ(Count(log, "Internal Error2!!"), 1u);
  EXPECT_EQ(Count(log, "Internal Error3!!"), 1u);
}

TEST_F(EncodeFlow, AnAbortedSyncFailsThatFrameOnlyAndBusyIsWaitedOut) {
  Open(64, 48, 5);
  // The picture is submitted normally and fails only while being waited for, so Process returns 0
  // with no length.
  script_.Next("MFXVideoCORE_SyncOperation", MFX_ERR_ABORTED);
  EXPECT_EQ(Encode(0), 0);
  EXPECT_EQ(frame_.outLength, 0u);
  const unsigned waits = script_.Calls("MFXVideoCORE_SyncOperation");
  EXPECT_EQ(Encode(1), 1) << "the aborted task was given up";
  // Had the aborted task stayed in the pool, the second picture would have caused two waits
  // instead of one.
  EXPECT_EQ(script_.Calls("MFXVideoCORE_SyncOperation"), waits + 1) << "only the new picture's work is waited for";
  EXPECT_GT(frame_.outLength, 0u);

  script_.Next("MFXVideoENCODE_EncodeFrameAsync", MFX_WRN_DEVICE_BUSY);
  // The position counts from the calls still to come: the first two are answered busy and the
  // third goes through, which makes the three calls expected below.
  script_.At("MFXVideoENCODE_EncodeFrameAsync", 2, MFX_WRN_DEVICE_BUSY);
  const unsigned before = script_.Calls("MFXVideoENCODE_EncodeFrameAsync");
  EXPECT_EQ(Encode(2), 1);
  EXPECT_EQ(script_.Calls("MFXVideoENCODE_EncodeFrameAsync"), before + 3);
  EXPECT_GT(frame_.outLength, 0u);
}

// A runtime that never catches up fails the frame instead of holding the
// caller for ever; the next frame encodes once it answers again.
TEST_F(EncodeFlow, ARuntimeThatStaysBusyFailsTheFrame) {
  Open(64, 48, 5);
  const unsigned before = script_.Calls("MFXVideoENCODE_EncodeFrameAsync");
  // One busy answer more than the pipeline waits out. With only kBusyTries of them, the following
  // call would have succeeded.
  for (unsigned nth = 1; nth <= static_cast<unsigned>(tamrix::kBusyTries) + 1; ++nth)
    script_.At("MFXVideoENCODE_EncodeFrameAsync", nth, MFX_WRN_DEVICE_BUSY);
  EXPECT_EQ(Encode(0), 0);
  // The last busy answer ends the loop at once, without another submission.
  EXPECT_EQ(script_.Calls("MFXVideoENCODE_EncodeFrameAsync"), before + tamrix::kBusyTries + 1);
  EXPECT_EQ(Encode(1), 1);
  EXPECT_GT(frame_.outLength, 0u);
}

// ---- real streams, decoded back ----

struct RoundTrip {
  // `codec` selects the encoder through the exported parameters and `codecId` tells the reference
  // decoder what to expect, so the two must name the same format.
  int codec;
  mfxU32 codecId;
  int colourType;
};

class EncodeRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(EncodeRoundTrip, SixtyPicturesDecodeBackCloseToTheInput) {
  testing::RuntimeScript script;
  ASSERT_TRUE(script.Loaded());
  const RoundTrip c = GetParam();
  constexpr int kWidth = 320, kHeight = 240, kPictures = 60;  // 240 rows: an encoder frame of 256, cropped
  void* handle = nullptr;
  XarnEncodeParams params{c.codec, MFX_IMPL_HARDWARE, c.colourType, kWidth, kHeight, 5, 1, 30, 25};
  ASSERT_EQ(XarnENCODE_Initiailize(&handle, &params), 1) << testing::XarnLogText();
  const mfxU32 fourCC = ColourTypeToFourCC(c.colourType);
  Bytes output(kWidth * kHeight * 4), stream;
  std::vector<testing::Yuv> inputs;
  for (int t = 0; t < kPictures; ++t) {
    inputs.push_back(Synthetic(kWidth, kHeight, t));
    // The planar original is kept in `inputs` for the comparison, while the encoder gets it packed
    // in the colour layout under test.
    const Bytes picture = testing::Expected(inputs.back(), fourCC);
    XarnEncodeFrame frame{picture.data(), 0, 0, output.data(), 0, 0};
    ASSERT_EQ(XarnENCODE_Process(handle, &frame), 1) << t;
    ASSERT_GT(frame.outLength, 0u) << "no picture is held back without B-pictures: " << t;
    // Decoding starts at the first byte of the stream, so the first picture must not depend on an
    // earlier one.
    if (t == 0) {
      EXPECT_TRUE(frame.outFrameType & MFX_FRAMETYPE_I) << frame.outFrameType;
    }
    stream.insert(stream.end(), output.begin(), output.begin() + frame.outLength);
  }
  EXPECT_EQ(XarnENCODE_Uninit(handle), 1);

  const std::vector<testing::Yuv> decoded = testing::ReferenceDecode(c.codecId, stream);
  // Each call above delivered its own output, so the decoder must return as many pictures as went
  // in, with no final flush of the encoder.
  ASSERT_EQ(decoded.size(), size_t(kPictures));
  for (int t = 0; t < kPictures; ++t) {
    // The decoder must apply the crop: the visible 240 rows are expected, not the 256 coded ones.
    ASSERT_EQ(decoded[t].width, kWidth);
    ASSERT_EQ(decoded[t].height, kHeight);
    // Only luma is compared. 30 dB allows a mean squared error of about 65, or roughly 8 levels
    // per pixel.
    EXPECT_GE(LumaPsnr(decoded[t], inputs[t]), 30.0) << "picture " << t;
  }
  // The bitrate was honoured: 2.4 seconds of pictures, at most 4 seconds' worth.
  const EncodeSettings expected = [&] {
    // Rebuilt from the same parameters, because the target bitrate is not available through the
    // handle.
    EncodeSettings s;
    BuildEncodeSettings(&params, &s);
    return s;
  }();
  EXPECT_LT(stream.size() * 8.0, 4.0 * expected.bitrateKbps * 1000) << stream.size();
}

INSTANTIATE_TEST_SUITE_P(Codecs, EncodeRoundTrip,
                         ::testing::Values(RoundTrip{0, MFX_CODEC_AVC, 2}, RoundTrip{1, MFX_CODEC_MPEG2, 3},
                                           RoundTrip{0, MFX_CODEC_AVC, 1}),
                         [](const auto& info) {
                           // Gives AvcColour2, Mpeg2Colour3 and AvcColour1. Names within a suite
                           // must be unique, so a new case needs its own pair of codec and colour.
                           return std::string(info.param.codec ? "Mpeg2" : "Avc") + "Colour" +
                                  std::to_string(info.param.colourType);
                         });

}  // namespace
}  // namespace tamrix
