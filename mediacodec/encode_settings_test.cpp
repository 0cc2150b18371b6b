/*
 * Checks bitrate estimates, frame rate fractions, the settings builder's refusals and the encoder
 * parameters a pipeline makes from accepted settings. The first two tests run tables of cases
 * through single functions; the other two start from a filled XarnEncodeParams, and the last also
 * checks what a pipeline carries over between repeated calls.
 */
#include <gtest/gtest.h>

#include "mediacodec/encode_settings.h"
#include "mediacodec/pipeline_encode.h"

namespace tamrix {
namespace {

struct BitrateCase {
  int level;
  mfxU16 width, height;
  double rate;
  mfxU32 codec;
  mfxU16 kbps;
};

// 720 x 576 is 414720 pixels, a point of the MPEG-2 table, but 25 frames a second scale it to
// 345600, so 12000 becomes 10000. At 1920 x 1080 and 60, the line reaches 120000 and level 9 makes
// it 276000, over the limit.
TEST(EncodeSettings, BitrateFollowsTheTableThroughAndBeyondItsPoints) {
  const BitrateCase cases[] = {
      {5, 352, 288, 30, MFX_CODEC_AVC, 1000},    // on a point
      {1, 352, 288, 30, MFX_CODEC_AVC, 200},     // quality 1: x 0.2
      {9, 352, 288, 30, MFX_CODEC_AVC, 2300},
      {5, 1920, 1080, 30, MFX_CODEC_AVC, 5009},  // beyond the last point
      {5, 720, 576, 25, MFX_CODEC_MPEG2, 10000},
      {0, 720, 576, 25, MFX_CODEC_MPEG2, 10000},  // an unknown level counts as 5
      {5, 352, 288, 30, MFX_CODEC_VC1, 0},        // no table
      {9, 3840, 2160, 30, MFX_CODEC_MPEG2, 65535},  // 552,000 saturates, not its low bits (27,712)
      {9, 1920, 1080, 60, MFX_CODEC_MPEG2, 65535},
      {8, 3840, 2160, 30, MFX_CODEC_AVC, 18468},  // 8,794 x 2.1 still fits
  };
  for (const BitrateCase& c : cases)
    EXPECT_EQ(EstimateBitrate(c.level, c.width, c.height, c.rate, c.codec), c.kbps)
        << c.width << "x" << c.height << " level " << c.level;
}

// The cases take each of the three exits: a whole rate, two over 1001, and 12.5, whose fraction is
// left unreduced.
TEST(EncodeSettings, FrameRateRatios) {
  const struct {
    double rate;
    mfxU32 n, d;
  } cases[] = {{29.97, 30000, 1001}, {25, 25, 1}, {12.5, 125000, 10000}, {59.94, 60000, 1001}};
  for (const auto& c : cases) {
    const FrameRateRatio ratio = FrameRateToRatio(c.rate);
    EXPECT_EQ(ratio.numerator, c.n) << c.rate;
    EXPECT_EQ(ratio.denominator, c.d) << c.rate;
  }
}

TEST(EncodeSettings, BuilderRefusesBeforeEstimating) {
  XarnEncodeParams params{0, 0, 2, 352, 288, 5, 1, 30, 0};
  EncodeSettings settings;
  ASSERT_EQ(BuildEncodeSettings(&params, &settings), MFX_ERR_NONE);
  EXPECT_EQ(settings.codecId, static_cast<mfxU32>(MFX_CODEC_AVC));
  EXPECT_EQ(settings.colourFourCC, static_cast<mfxU32>(MFX_FOURCC_YV12));
  EXPECT_EQ(settings.frameRate, 30.0) << "0 means 30";
  EXPECT_EQ(settings.bitrateKbps, 1000);

  EXPECT_EQ(BuildEncodeSettings(nullptr, &settings), MFX_ERR_NULL_PTR);
  // Each copy changes one field of parameters just accepted, so the refusal can come only from
  // that field.
  XarnEncodeParams vc1 = params;
  vc1.codec = 2;
  EXPECT_EQ(BuildEncodeSettings(&vc1, &settings), MFX_ERR_UNSUPPORTED);
  XarnEncodeParams noWidth = params;
  noWidth.width = 0x10000;  // only the low 16 bits count
  EXPECT_EQ(BuildEncodeSettings(&noWidth, &settings), MFX_ERR_UNSUPPORTED);
}

TEST(EncodeSettings, EncoderFrameIsAlignedAndCropped) {
  XarnEncodeParams params{0, 0, 3, 1920, 1080, 5, 1, 30, 25};
  EncodeSettings settings;
  ASSERT_EQ(BuildEncodeSettings(&params, &settings), MFX_ERR_NONE);
  // One pipeline serves the whole test, because the later checks depend on the maximum left by the
  // earlier calls.
  CPipeline_Encode pipeline;
  ASSERT_EQ(pipeline.SetEncodeParams(&settings), MFX_ERR_NONE);
  const mfxVideoParam& p = pipeline.EncodeParams();
  EXPECT_EQ(p.mfx.FrameInfo.Width, 1920);
  // 1080 is not a multiple of 16, the macroblock size, so the coded height is 68 * 16 = 1088 and
  // the crop keeps the real 1080.
  EXPECT_EQ(p.mfx.FrameInfo.Height, 1088);
  EXPECT_EQ(p.mfx.FrameInfo.CropW, 1920);
  EXPECT_EQ(p.mfx.FrameInfo.CropH, 1080);
  EXPECT_EQ(p.mfx.FrameInfo.FrameRateExtN, 25u);
  EXPECT_EQ(p.mfx.FrameInfo.FrameRateExtD, 1u);
  EXPECT_EQ(p.mfx.RateControlMethod, MFX_RATECONTROL_VBR);
  EXPECT_EQ(p.mfx.TargetKbps, settings.bitrateKbps);
  EXPECT_EQ(p.mfx.MaxKbps, settings.bitrateKbps) << "a new pipeline has no earlier maximum";
  EXPECT_EQ(p.mfx.InitialDelayInKB, settings.bitrateKbps / 2);
  EXPECT_EQ(p.IOPattern, MFX_IOPATTERN_IN_SYSTEM_MEMORY);

  // Set again (an Open of a pipeline that was open before): the maximum
  // grows by a fifth of the one it held, and saturates like the bitrate.
  ASSERT_EQ(pipeline.SetEncodeParams(&settings), MFX_ERR_NONE);
  // The estimate is 4799 here, so the maximum becomes 4799 + 4799 / 5 = 5758.8, cut to 5758.
  EXPECT_EQ(pipeline.EncodeParams().mfx.MaxKbps, static_cast<mfxU16>(settings.bitrateKbps * 1.2));
  settings.bitrateKbps = 60000;
  ASSERT_EQ(pipeline.SetEncodeParams(&settings), MFX_ERR_NONE);
  // 60000 plus a fifth of the 5758 held before, 1151.6, cut to 61151. The next call adds a fifth
  // of 61151 instead, which passes the 16-bit limit.
  ASSERT_EQ(pipeline.EncodeParams().mfx.MaxKbps, 61151);
  ASSERT_EQ(pipeline.SetEncodeParams(&settings), MFX_ERR_NONE);
  EXPECT_EQ(pipeline.EncodeParams().mfx.MaxKbps, 65535) << "72,230 saturates";
}

}  // namespace
}  // namespace tamrix
