// The software runtime's encoder through the real dispatcher: the
// parameters it takes, the bitstream it fills (and the one too small for a
// picture), surfaces read through the frame allocator, and B-pictures
// drained at the end, against libavcodec's own decode of what it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <mfxvideo.h>

#include "mediacodec/decode_reference.h"
#include "mediacodec/frame_allocator.h"
#include "mediacodec/test_runtime.h"

namespace tamrix {
namespace {

using testing::Bytes;

// Both are multiples of 16, so one pair of numbers serves as surface size, crop size and row
// pitch. A width of 90 is among the refused cases below.
constexpr mfxU16 kWidth = 96, kHeight = 64;

// Holds one valid set of parameters that a test may alter before its own Init; no encoder exists
// until then. Pictures that encode successfully pile up in stream_, which the tests hand to the
// reference decoder as one stream.
class RuntimeEncode : public testing::RuntimeSessionTest {
 protected:
  void SetUp() override {
    RuntimeSessionTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be asked
    // for here before going on.
    if (HasFatalFailure()) return;
    params_.mfx.CodecId = MFX_CODEC_AVC;
    params_.mfx.RateControlMethod = MFX_RATECONTROL_VBR;
    params_.mfx.TargetKbps = 400;
    params_.mfx.GopPicSize = 30;
    params_.IOPattern = MFX_IOPATTERN_IN_SYSTEM_MEMORY;
    mfxFrameInfo& info = params_.mfx.FrameInfo;
    info.FourCC = MFX_FOURCC_NV12;
    info.ChromaFormat = MFX_CHROMAFORMAT_YUV420;
    info.PicStruct = MFX_PICSTRUCT_PROGRESSIVE;
    info.Width = kWidth, info.Height = kHeight;
    info.CropW = kWidth, info.CropH = kHeight;
    info.FrameRateExtN = 30, info.FrameRateExtD = 1;
    // At 400 kbit/s and 30 frames a second a picture averages about 1,700 bytes, so 256 KiB leaves
    // ample room. bs_ points into buffer_, which must not be resized after this.
    buffer_.assign(256 * 1024, 0);
    bs_.Data = buffer_.data();
    bs_.MaxLength = static_cast<mfxU32>(buffer_.size());
  }

  // A surface with planes of its own holding a flat grey picture with a
  // bright square that moves with `t`.
  mfxFrameSurface1 Surface(int t) {
    // 96 * 64 * 3 / 2 = 9216 bytes: 6144 of luma, then 3072 of interleaved chroma, where 128 means
    // no colour. planes_ is shared, so a surface from an earlier call shows the new picture too.
    planes_.assign(size_t{kWidth} * kHeight * 3 / 2, 128);
    // The square is 16 by 16 and moves four pixels for each step of t, wrapping at the right edge.
    // With t = 3 it covers columns 12 to 27; with t = 21 it covers 84 to 95 and 0 to 3.
    for (int y = 16; y < 32; ++y)
      for (int x = 0; x < 16; ++x) planes_[y * kWidth + ((x + 4 * t) % kWidth)] = 230;
    mfxFrameSurface1 s{};
    s.Info = params_.mfx.FrameInfo;
    s.Data.Y = planes_.data();
    s.Data.UV = planes_.data() + kWidth * kHeight;
    s.Data.PitchLow = kWidth;
    return s;
  }
  // Encodes and, on success, moves the compressed picture to stream_.
  mfxStatus Encode(mfxFrameSurface1* surface) {
    // Starts as null so that a failed call can be checked for not having handed out a sync point.
    mfxSyncPoint sync = nullptr;
    const mfxStatus status = MFXVideoENCODE_EncodeFrameAsync(session_, nullptr, surface, &bs_, &sync);
    if (status != MFX_ERR_NONE) {
      EXPECT_EQ(sync, nullptr);
      return status;
    }
    // The bitstream may be read only after the sync point completes; the wait is limited to 60,000
    // ms.
    EXPECT_EQ(MFXVideoCORE_SyncOperation(session_, sync, 60000), MFX_ERR_NONE);
    stream_.insert(stream_.end(), bs_.Data + bs_.DataOffset, bs_.Data + bs_.DataOffset + bs_.DataLength);
    // Rewinds the bitstream, so that the next picture has all of MaxLength and is not appended to
    // one already copied.
    bs_.DataOffset = bs_.DataLength = 0;
    return status;
  }

  mfxVideoParam params_{};
  Bytes buffer_, planes_, stream_;
  mfxBitstream bs_{};
};

TEST_F(RuntimeEncode, ParametersItCannotEncodeAreRefused) {
  const struct {
    const char* what;
    // Lambdas without captures convert to this plain function pointer. Each spoils one setting: a
    // CropX of 8, for instance, makes the 96 wide crop end at 104, outside the frame.
    void (*change)(mfxVideoParam&);
    mfxStatus status;
  } cases[] = {
      {"VC-1", [](mfxVideoParam& p) { p.mfx.CodecId = MFX_CODEC_VC1; }, MFX_ERR_UNSUPPORTED},
      {"constant QP", [](mfxVideoParam& p) { p.mfx.RateControlMethod = MFX_RATECONTROL_CQP; }, MFX_ERR_UNSUPPORTED},
      {"video memory", [](mfxVideoParam& p) { p.IOPattern = MFX_IOPATTERN_IN_VIDEO_MEMORY; },
       MFX_ERR_INVALID_VIDEO_PARAM},
      {"unaligned", [](mfxVideoParam& p) { p.mfx.FrameInfo.Width = 90; }, MFX_ERR_INVALID_VIDEO_PARAM},
      {"crop outside", [](mfxVideoParam& p) { p.mfx.FrameInfo.CropX = 8; }, MFX_ERR_INVALID_VIDEO_PARAM},
      {"no bitrate", [](mfxVideoParam& p) { p.mfx.TargetKbps = 0; }, MFX_ERR_INVALID_VIDEO_PARAM},
      {"no frame rate", [](mfxVideoParam& p) { p.mfx.FrameInfo.FrameRateExtD = 0; }, MFX_ERR_INVALID_VIDEO_PARAM},
  };
  for (const auto& c : cases) {
    // A new copy for each case keeps the faults from adding up and leaves params_ valid for the
    // Init further down.
    mfxVideoParam bad = params_;
    c.change(bad);
    mfxFrameAllocRequest request{};
    EXPECT_EQ(MFXVideoENCODE_QueryIOSurf(session_, &bad, &request), c.status) << c.what;
    EXPECT_EQ(MFXVideoENCODE_Init(session_, &bad), c.status) << c.what;
    mfxVideoParam out{};
    // Query gives the same status for each case, even where Init and QueryIOSurf tell an invalid
    // value from an unsupported one.
    EXPECT_EQ(MFXVideoENCODE_Query(session_, &bad, &out), MFX_ERR_UNSUPPORTED) << c.what;
  }
  // All Init calls so far were refused, so the session must still act as if it had no encoder.
  mfxFrameSurface1 surface = Surface(0);
  EXPECT_EQ(Encode(&surface), MFX_ERR_NOT_INITIALIZED);
  EXPECT_EQ(MFXVideoENCODE_GetVideoParam(session_, &params_), MFX_ERR_NOT_INITIALIZED);
  EXPECT_EQ(MFXVideoENCODE_Close(session_), MFX_ERR_NOT_INITIALIZED);

  mfxFrameAllocRequest request{};
  ASSERT_EQ(MFXVideoENCODE_QueryIOSurf(session_, &params_, &request), MFX_ERR_NONE);
  EXPECT_EQ(request.Type, MFX_MEMTYPE_EXTERNAL_FRAME | MFX_MEMTYPE_FROM_ENCODE | MFX_MEMTYPE_SYSTEM_MEMORY);
  EXPECT_GE(request.NumFrameMin, 1);
  ASSERT_EQ(MFXVideoENCODE_Init(session_, &params_), MFX_ERR_NONE);
  EXPECT_EQ(MFXVideoENCODE_Init(session_, &params_), MFX_ERR_UNDEFINED_BEHAVIOR) << "twice";
  mfxVideoParam now{};
  ASSERT_EQ(MFXVideoENCODE_GetVideoParam(session_, &now), MFX_ERR_NONE);
  EXPECT_EQ(now.mfx.TargetKbps, 400);
  EXPECT_EQ(now.mfx.MaxKbps, 400) << "a maximum of 0 is the target";
  // MaxKbps and BufferSizeInKB were both 0 when passed to Init, so the values read back here were
  // filled in by the runtime.
  EXPECT_GT(now.mfx.BufferSizeInKB, 0);
  EXPECT_EQ(MFXVideoENCODE_Close(session_), MFX_ERR_NONE);
}

TEST_F(RuntimeEncode, APictureTooLargeForTheBitstreamIsKeptForTheRepeatedCall) {
  ASSERT_EQ(MFXVideoENCODE_Init(session_, &params_), MFX_ERR_NONE);
  mfxFrameSurface1 surface = Surface(0);
  // Sixteen bytes cannot hold the picture. Only the stated limit shrinks; the memory behind it
  // stays the same.
  bs_.MaxLength = 16;
  EXPECT_EQ(Encode(&surface), MFX_ERR_NOT_ENOUGH_BUFFER);
  // Nothing partial may be left behind, or the repeated call would append to a broken picture.
  EXPECT_EQ(bs_.DataLength, 0u);
  bs_.MaxLength = static_cast<mfxU32>(buffer_.size());
  ASSERT_EQ(Encode(&surface), MFX_ERR_NONE);
  for (int t = 1; t < 5; ++t) {
    surface = Surface(t);
    ASSERT_EQ(Encode(&surface), MFX_ERR_NONE) << t;
  }
  // One picture from the repeated call and four from t = 1 to 4 make 5; encoding the first surface
  // again would make 6.
  const auto decoded = testing::ReferenceDecode(MFX_CODEC_AVC, stream_);
  EXPECT_EQ(decoded.size(), 5u) << "the kept picture was written once, not encoded twice";
}

TEST_F(RuntimeEncode, SurfacesWithoutPlanesAreReadThroughTheAllocator) {
  params_.mfx.CodecId = MFX_CODEC_MPEG2;
  ASSERT_EQ(MFXVideoENCODE_Init(session_, &params_), MFX_ERR_NONE);
  SysMemFrameAllocator allocator;
  mfxFrameAllocResponse response;
  mfxFrameSurface1 surface;
  constexpr mfxU16 kEncoderFrame = MFX_MEMTYPE_EXTERNAL_FRAME | MFX_MEMTYPE_FROM_ENCODE | MFX_MEMTYPE_SYSTEM_MEMORY;
  ASSERT_EQ(AllocatedSurface(allocator, params_.mfx.FrameInfo, kEncoderFrame, &response, &surface), MFX_ERR_NONE);
  EXPECT_EQ(Encode(&surface), MFX_ERR_NULL_PTR) << "no allocator, no planes";

  ASSERT_EQ(MFXVideoCORE_SetFrameAllocator(session_, &allocator), MFX_ERR_NONE);
  // The picture is drawn in the fixture's own planes and then copied into the allocated frame, so
  // source remains available for the comparison at the end.
  const mfxFrameSurface1 source = Surface(3);
  ASSERT_EQ(allocator.LockFrame(surface.Data.MemId, &surface.Data), MFX_ERR_NONE);
  const size_t pitch = surface.Data.PitchLow;
  // Copied row by row because the allocator chooses its own pitch, which need not equal the width.
  for (int y = 0; y < kHeight; ++y) std::copy_n(source.Data.Y + y * kWidth, kWidth, surface.Data.Y + y * pitch);
  // NV12 chroma has half the rows, but each is still kWidth bytes long, since U and V alternate
  // within it.
  for (int y = 0; y < kHeight / 2; ++y) std::copy_n(source.Data.UV + y * kWidth, kWidth, surface.Data.UV + y * pitch);
  // Unlocking clears the plane pointers, which leaves the encoder no way to the pixels but the
  // allocator.
  allocator.UnlockFrame(surface.Data.MemId, &surface.Data);
  ASSERT_EQ(surface.Data.Y, nullptr);
  ASSERT_EQ(Encode(&surface), MFX_ERR_NONE);
  EXPECT_EQ(surface.Data.Y, nullptr) << "the application's surface is left as it was";
  const auto decoded = testing::ReferenceDecode(MFX_CODEC_MPEG2, stream_);
  ASSERT_EQ(decoded.size(), 1u);
  int off = 0;
  // Coding is lossy, so a pixel counts as wrong only when it is off by more than 24. The limit is
  // 6144 / 50 = 122 pixels; a missing square would give about 256, each off by about 102.
  for (size_t i = 0; i < decoded[0].y.size(); ++i) off += std::abs(decoded[0].y[i] - source.Data.Y[i]) > 24;
  EXPECT_LT(off, kWidth * kHeight / 50) << "the picture read is the one in the frame";
  allocator.FreeFrames(&response);
}

TEST_F(RuntimeEncode, BPicturesHeldBackComeOutWhenDrained) {
  params_.mfx.GopRefDist = 3;  // two B-pictures between references
  ASSERT_EQ(MFXVideoENCODE_Init(session_, &params_), MFX_ERR_NONE);
  // Counts pictures that came out, during the loop or the drain. MFX_ERR_MORE_DATA in the loop
  // means the surface was taken but no picture is ready.
  int given = 0;
  std::vector<mfxStatus> statuses;
  for (int t = 0; t < 10; ++t) {
    mfxFrameSurface1 surface = Surface(t);
    statuses.push_back(Encode(&surface));
    given += statuses.back() == MFX_ERR_NONE;
  }
  EXPECT_EQ(statuses[0], MFX_ERR_MORE_DATA) << "the first pictures wait for their references";
  // A null surface asks for what is held back, one picture a call, until MFX_ERR_MORE_DATA says
  // that nothing is left.
  mfxStatus status;
  while ((status = Encode(nullptr)) == MFX_ERR_NONE) ++given;
  EXPECT_EQ(status, MFX_ERR_MORE_DATA);
  EXPECT_EQ(given, 10);
  EXPECT_EQ(testing::ReferenceDecode(MFX_CODEC_AVC, stream_).size(), 10u);

  mfxFrameSurface1 surface = Surface(0);
  // Emptied so that only output from after the drain can satisfy the last check.
  stream_.clear();
  // The surface is given again until a picture comes out. Any other error ends the loop as well,
  // but then stream_ stays empty, because Encode adds to it only on success.
  while (Encode(&surface) == MFX_ERR_MORE_DATA) {
  }
  EXPECT_FALSE(stream_.empty()) << "a picture after a finished drain begins a new stream";
}

}  // namespace
}  // namespace tamrix
