// The software runtime's decoder through the real dispatcher: header
// reading, the bitstream it consumes, the statuses of DecodeFrameAsync and
// the sync points, and the pictures it writes, against libavcodec's own
// decode of the fixtures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <mfxvideo.h>

#include "mediacodec/decode_reference.h"
#include "mediacodec/frame_allocator.h"
#include "mediacodec/test_runtime.h"

namespace tamrix {
namespace {

using testing::Bytes;
using testing::ReadFixture;
using testing::ReferenceDecode;
using testing::SplitPictures;

class RuntimeDecode : public testing::RuntimeSessionTest {
 protected:
  // Reads the header of `bytes` into params_ (codec set first).
  mfxStatus Header(mfxU32 codec, Bytes bytes) {
    held_ = std::move(bytes);
    bs_ = {};
    bs_.Data = held_.data();
    bs_.DataLength = bs_.MaxLength = static_cast<mfxU32>(held_.size());
    params_ = {};
    params_.mfx.CodecId = codec;
    params_.IOPattern = MFX_IOPATTERN_OUT_SYSTEM_MEMORY;
    return MFXVideoDECODE_DecodeHeader(session_, &bs_, &params_);
  }
  // Puts `bytes` behind what the bitstream still holds.
  void Append(const Bytes& bytes) {
    Bytes rest(held_.begin() + bs_.DataOffset, held_.begin() + bs_.DataOffset + bs_.DataLength);
    rest.insert(rest.end(), bytes.begin(), bytes.end());
    held_ = std::move(rest);
    bs_.Data = held_.data();
    bs_.DataOffset = 0;
    bs_.DataLength = bs_.MaxLength = static_cast<mfxU32>(held_.size());
  }
  // A surface of the stream's frame size with planes of its own.
  mfxFrameSurface1 Surface(mfxU16 pitchExtra = 32) {
    const mfxFrameInfo& info = params_.mfx.FrameInfo;
    const size_t pitch = info.Width + pitchExtra;
    planes_.assign(pitch * info.Height * 3 / 2, 0);
    mfxFrameSurface1 s{};
    s.Info = info;
    s.Data.Y = planes_.data();
    s.Data.UV = planes_.data() + pitch * info.Height;
    s.Data.PitchLow = static_cast<mfxU16>(pitch);
    return s;
  }
  // The visible luma of a surface, rows packed.
  static Bytes Luma(const mfxFrameSurface1& s) {
    Bytes out;
    for (int y = 0; y < s.Info.CropH; ++y) {
      const mfxU8* row = s.Data.Y + (s.Info.CropY + y) * s.Data.PitchLow + s.Info.CropX;
      out.insert(out.end(), row, row + s.Info.CropW);
    }
    return out;
  }
  mfxStatus Decode(mfxBitstream* bs, mfxFrameSurface1* work, mfxSyncPoint* sync) {
    mfxFrameSurface1* out = nullptr;
    const mfxStatus status = MFXVideoDECODE_DecodeFrameAsync(session_, bs, work, &out, sync);
    if (status == MFX_ERR_NONE) {
      EXPECT_EQ(out, work) << "the work surface is the output";
    }
    return status;
  }

  Bytes held_, planes_;
  mfxBitstream bs_{};
  mfxVideoParam params_{};
};

TEST_F(RuntimeDecode, HeadersGiveAlignedSizesCropRateAndProfile) {
  const struct {
    const char* file;
    mfxU32 codec;
    mfxU16 width, height, cropX, cropY, cropW, cropH;
    mfxU32 rateN, rateD;
    mfxU16 profile, picStruct;
  } cases[] = {
      {"avc_96x64.h264", MFX_CODEC_AVC, 96, 64, 0, 0, 96, 64, 50, 2, MFX_PROFILE_AVC_MAIN, MFX_PICSTRUCT_PROGRESSIVE},
      {"avc_crop.h264", MFX_CODEC_AVC, 128, 96, 16, 8, 112, 80, 60000, 2002, MFX_PROFILE_AVC_BASELINE,
       MFX_PICSTRUCT_PROGRESSIVE},
      {"mpeg2_720x480.m2v", MFX_CODEC_MPEG2, 720, 480, 0, 0, 720, 480, 30, 1, MFX_PROFILE_MPEG2_MAIN,
       MFX_PICSTRUCT_PROGRESSIVE},
      {"mpeg2_interlaced_160x72.m2v", MFX_CODEC_MPEG2, 160, 96, 0, 0, 160, 72, 25, 1, MFX_PROFILE_MPEG2_MAIN,
       MFX_PICSTRUCT_UNKNOWN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Bytes bytes = ReadFixture(c.file);
    bytes.insert(bytes.begin(), {0x12, 0x34, 0x56});  // junk in front is skipped
    ASSERT_EQ(Header(c.codec, bytes), MFX_ERR_NONE);
    EXPECT_EQ(bs_.DataOffset, 3u);
    const mfxFrameInfo& i = params_.mfx.FrameInfo;
    EXPECT_EQ(i.FourCC, static_cast<mfxU32>(MFX_FOURCC_NV12));
    EXPECT_EQ(i.ChromaFormat, MFX_CHROMAFORMAT_YUV420);
    EXPECT_EQ(i.Width, c.width);
    EXPECT_EQ(i.Height, c.height);
    EXPECT_EQ(i.CropX, c.cropX);
    EXPECT_EQ(i.CropY, c.cropY);
    EXPECT_EQ(i.CropW, c.cropW);
    EXPECT_EQ(i.CropH, c.cropH);
    EXPECT_EQ(i.FrameRateExtN, c.rateN);
    EXPECT_EQ(i.FrameRateExtD, c.rateD);
    EXPECT_EQ(params_.mfx.CodecProfile & 0xFF, c.profile);
    EXPECT_EQ(i.PicStruct, c.picStruct);
  }
}

TEST_F(RuntimeDecode, WithoutAWholeHeaderMoreDataIsAskedAndThePartKept) {
  const Bytes avc = ReadFixture("avc_96x64.h264");
  // No start code at all: all but the last three bytes go.
  EXPECT_EQ(Header(MFX_CODEC_AVC, Bytes(100, 0x55)), MFX_ERR_MORE_DATA);
  EXPECT_EQ(bs_.DataLength, 3u);
  // A header cut short stays, from its start code on.
  Bytes cut = {0x77, 0x77};
  cut.insert(cut.end(), avc.begin(), avc.begin() + 8);
  EXPECT_EQ(Header(MFX_CODEC_AVC, cut), MFX_ERR_MORE_DATA);
  EXPECT_EQ(bs_.DataOffset, 2u) << "at 00 00 00 01";
  Append(Bytes(avc.begin() + 8, avc.end()));
  EXPECT_EQ(MFXVideoDECODE_DecodeHeader(session_, &bs_, &params_), MFX_ERR_NONE);
  EXPECT_EQ(params_.mfx.FrameInfo.Width, 96);

  mfxVideoParam unknown{};
  unknown.mfx.CodecId = MFX_CODEC_HEVC;
  EXPECT_EQ(MFXVideoDECODE_DecodeHeader(session_, &bs_, &unknown), MFX_ERR_UNSUPPORTED);
  EXPECT_EQ(MFXVideoDECODE_DecodeHeader(session_, nullptr, &params_), MFX_ERR_NULL_PTR);
}

// An advanced-profile sequence header, bit by bit (FFmpeg has no VC-1
// encoder to make a stream with).
Bytes Vc1SequenceHeader(int width, int height, bool interlace, int profile = 3) {
  std::vector<int> bits;
  auto put = [&](unsigned value, int count) {
    for (int i = count - 1; i >= 0; --i) bits.push_back(value >> i & 1);
  };
  put(profile, 2), put(2, 3), put(1, 2), put(0, 3), put(0, 5), put(0, 1);
  put(width / 2 - 1, 12), put(height / 2 - 1, 12);
  put(0, 1), put(interlace, 1), put(0, 1), put(0, 1), put(1, 1), put(0, 1);
  put(1, 1), put(width - 1, 14), put(height - 1, 14), put(0, 1);  // display size, no aspect ratio
  put(1, 1), put(0, 1), put(2, 8), put(1, 4);                     // 25000 / 1000 frames a second
  put(0, 1), put(1, 1);                                            // no HRD; stop bit
  while (bits.size() % 8) bits.push_back(0);
  Bytes out = {0, 0, 1, 0x0F};
  for (size_t i = 0; i < bits.size(); i += 8) {
    int byte = 0;
    for (size_t j = 0; j < 8; ++j) byte = byte << 1 | bits[i + j];
    out.push_back(static_cast<mfxU8>(byte));
  }
  return out;
}

TEST_F(RuntimeDecode, Vc1AdvancedHeadersAreReadOthersRefused) {
  ASSERT_EQ(Header(MFX_CODEC_VC1, Vc1SequenceHeader(176, 144, false)), MFX_ERR_NONE);
  EXPECT_EQ(params_.mfx.FrameInfo.Width, 176);
  EXPECT_EQ(params_.mfx.FrameInfo.Height, 144);
  EXPECT_EQ(params_.mfx.FrameInfo.CropH, 144);
  EXPECT_EQ(params_.mfx.FrameInfo.FrameRateExtN / params_.mfx.FrameInfo.FrameRateExtD, 25u);
  EXPECT_EQ(params_.mfx.CodecProfile, MFX_PROFILE_VC1_ADVANCED);
  ASSERT_EQ(Header(MFX_CODEC_VC1, Vc1SequenceHeader(176, 144, true)), MFX_ERR_NONE);
  EXPECT_EQ(params_.mfx.FrameInfo.Height, 160) << "interlaced: aligned to 32";
  EXPECT_EQ(Header(MFX_CODEC_VC1, Vc1SequenceHeader(176, 144, false, 1)), MFX_ERR_UNSUPPORTED);

  // The decoder starts for the advanced profile only; a header alone
  // completes no picture, drained or not.
  ASSERT_EQ(Header(MFX_CODEC_VC1, Vc1SequenceHeader(176, 144, false)), MFX_ERR_NONE);
  mfxVideoParam simple = params_;
  simple.mfx.CodecProfile = MFX_PROFILE_VC1_MAIN;
  EXPECT_EQ(MFXVideoDECODE_Init(session_, &simple), MFX_ERR_UNSUPPORTED);
  ASSERT_EQ(MFXVideoDECODE_Init(session_, &params_), MFX_ERR_NONE);
  mfxFrameSurface1 surface = Surface();
  mfxSyncPoint sync = nullptr;
  EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_MORE_DATA);
  EXPECT_EQ(bs_.DataLength, 0u);
  EXPECT_EQ(Decode(nullptr, &surface, &sync), MFX_ERR_MORE_DATA);
}

TEST_F(RuntimeDecode, InitChecksItsParameters) {
  ASSERT_EQ(Header(MFX_CODEC_AVC, ReadFixture("avc_96x64.h264")), MFX_ERR_NONE);
  mfxFrameAllocRequest request{};
  ASSERT_EQ(MFXVideoDECODE_QueryIOSurf(session_, &params_, &request), MFX_ERR_NONE);
  EXPECT_EQ(request.Type, 0x242);
  EXPECT_EQ(request.NumFrameMin, 1);
  EXPECT_EQ(request.Info.Width, 96);

  mfxVideoParam video = params_;
  video.IOPattern = MFX_IOPATTERN_OUT_VIDEO_MEMORY;
  EXPECT_EQ(MFXVideoDECODE_Init(session_, &video), MFX_ERR_INVALID_VIDEO_PARAM);
  mfxVideoParam odd = params_;
  odd.mfx.FrameInfo.Width = 90;
  EXPECT_EQ(MFXVideoDECODE_Init(session_, &odd), MFX_ERR_INVALID_VIDEO_PARAM);
  mfxVideoParam param{};
  EXPECT_EQ(MFXVideoDECODE_GetVideoParam(session_, &param), MFX_ERR_NOT_INITIALIZED);

  ASSERT_EQ(MFXVideoDECODE_Init(session_, &params_), MFX_ERR_NONE);
  EXPECT_EQ(MFXVideoDECODE_Init(session_, &params_), MFX_ERR_UNDEFINED_BEHAVIOR);
  ASSERT_EQ(MFXVideoDECODE_GetVideoParam(session_, &param), MFX_ERR_NONE);
  EXPECT_EQ(param.mfx.FrameInfo.Width, 96);
  EXPECT_EQ(param.mfx.CodecId, static_cast<mfxU32>(MFX_CODEC_AVC));
  EXPECT_EQ(param.IOPattern, MFX_IOPATTERN_OUT_SYSTEM_MEMORY);
  EXPECT_EQ(MFXVideoDECODE_Close(session_), MFX_ERR_NONE);
  EXPECT_EQ(MFXVideoDECODE_Close(session_), MFX_ERR_NOT_INITIALIZED);
  mfxFrameSurface1 surface = Surface();
  mfxSyncPoint sync = nullptr;
  EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_NOT_INITIALIZED);
}

// Chunk by chunk: each call consumes what the parser took; a picture comes
// once its end is known, and a drain gives out the last one.
TEST_F(RuntimeDecode, PicturesComeAsTheirEndsAreSeenAndSyncPointsRetire) {
  const Bytes stream = ReadFixture("avc_96x64.h264");
  const std::vector<Bytes> chunks = SplitPictures(MFX_CODEC_AVC, stream);
  const auto reference = ReferenceDecode(MFX_CODEC_AVC, stream);
  ASSERT_EQ(Header(MFX_CODEC_AVC, chunks[0]), MFX_ERR_NONE);
  ASSERT_EQ(MFXVideoDECODE_Init(session_, &params_), MFX_ERR_NONE);
  mfxFrameSurface1 surface = Surface();
  mfxSyncPoint sync = nullptr;

  EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_MORE_DATA);
  EXPECT_EQ(bs_.DataLength, 0u);
  EXPECT_EQ(bs_.DataOffset, chunks[0].size()) << "all of it taken";
  EXPECT_EQ(sync, nullptr);

  Append(chunks[1]);
  ASSERT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_NONE) << "the next picture ends the first";
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(MFXVideoCORE_SyncOperation(session_, sync, 60000), MFX_ERR_NONE);
  EXPECT_EQ(MFXVideoCORE_SyncOperation(session_, sync, 60000), MFX_ERR_INVALID_HANDLE) << "retired";
  EXPECT_EQ(Luma(surface), reference[0].y);
  EXPECT_EQ(surface.Info.CropW, 96);

  // A locked surface cannot take a picture; nothing is consumed.
  const mfxU32 left = bs_.DataLength;
  surface.Data.Locked = 1;
  EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_MORE_SURFACE);
  EXPECT_EQ(bs_.DataLength, left);
  surface.Data.Locked = 0;

  while (Decode(&bs_, &surface, &sync) == MFX_ERR_NONE) MFXVideoCORE_SyncOperation(session_, sync, 60000);
  EXPECT_EQ(bs_.DataLength, 0u);
  ASSERT_EQ(Decode(nullptr, &surface, &sync), MFX_ERR_NONE) << "drained";
  EXPECT_EQ(MFXVideoCORE_SyncOperation(session_, sync, 60000), MFX_ERR_NONE);
  EXPECT_EQ(Luma(surface), reference[1].y);
  EXPECT_EQ(Decode(nullptr, &surface, &sync), MFX_ERR_MORE_DATA);

  // After a drain the stream goes on, references intact.
  Append(chunks[2]);
  EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_MORE_DATA);
  ASSERT_EQ(Decode(nullptr, &surface, &sync), MFX_ERR_NONE);
  MFXVideoCORE_SyncOperation(session_, sync, 60000);
  EXPECT_EQ(Luma(surface), reference[2].y);
}

// A picture whose bytes arrive in two pieces before the drain: the first
// piece, one picture by itself, is held as it is; the second sends both
// through the parser. Cut where a piece ends in the middle of the start
// code, header or first macroblock number of the picture's slice, too.
TEST_F(RuntimeDecode, APictureArrivingInPiecesDecodesAsAWhole) {
  const Bytes stream = ReadFixture("avc_96x64.h264");
  const std::vector<Bytes> chunks = SplitPictures(MFX_CODEC_AVC, stream);
  const auto reference = ReferenceDecode(MFX_CODEC_AVC, stream);
  ASSERT_GE(chunks.size(), 3u);
  const Bytes& picture = chunks[1];
  size_t slice = 0;  // the slice's header byte
  for (size_t i = 0; i + 3 < picture.size() && !slice; ++i)
    if (picture[i] == 0 && picture[i + 1] == 0 && picture[i + 2] == 1 && (picture[i + 3] & 0x1F) == 1) slice = i + 3;
  ASSERT_NE(slice, 0u);
  const struct {
    const char* where;
    size_t cut;
  } cuts[] = {
      {"after the first byte", 1},
      {"inside the slice's start code", slice - 1},
      {"after the slice's header byte", slice + 1},
      {"in the middle of the slice", (slice + picture.size()) / 2},
      {"before the last byte", picture.size() - 1},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.where);
    ASSERT_EQ(Header(MFX_CODEC_AVC, chunks[0]), MFX_ERR_NONE);
    ASSERT_EQ(MFXVideoDECODE_Init(session_, &params_), MFX_ERR_NONE);
    mfxFrameSurface1 surface = Surface();
    mfxSyncPoint sync = nullptr;
    const auto drained = [&]() -> Bytes {
      if (Decode(nullptr, &surface, &sync) != MFX_ERR_NONE) return {};
      MFXVideoCORE_SyncOperation(session_, sync, 60000);
      EXPECT_EQ(Decode(nullptr, &surface, &sync), MFX_ERR_MORE_DATA) << "one picture a drain";
      return Luma(surface);
    };
    EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_MORE_DATA);
    EXPECT_EQ(drained(), reference[0].y);

    Append(Bytes(picture.begin(), picture.begin() + std::ptrdiff_t(c.cut)));
    EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_MORE_DATA);
    EXPECT_EQ(bs_.DataLength, 0u);
    Append(Bytes(picture.begin() + std::ptrdiff_t(c.cut), picture.end()));
    EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_MORE_DATA);
    EXPECT_EQ(bs_.DataLength, 0u);
    EXPECT_EQ(drained(), reference[1].y);

    Append(chunks[2]);  // references intact
    EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_MORE_DATA);
    EXPECT_EQ(drained(), reference[2].y);
    EXPECT_EQ(MFXVideoDECODE_Close(session_), MFX_ERR_NONE);
  }
}

// Parameter sets after a picture's slices begin the next picture: the
// picture in front of them comes out at once, as when the next picture's
// slice follows it, and the sets go with the picture behind them.
TEST_F(RuntimeDecode, ParameterSetsBehindAPictureEndItAtOnce) {
  const Bytes stream = ReadFixture("avc_96x64.h264");
  const std::vector<Bytes> chunks = SplitPictures(MFX_CODEC_AVC, stream);
  const auto reference = ReferenceDecode(MFX_CODEC_AVC, stream);
  ASSERT_GE(chunks.size(), 3u);
  size_t sets = 0;  // the first picture's bytes in front of its slice: parameter sets
  for (size_t i = 0; i + 3 < chunks[0].size() && !sets; ++i)
    if (chunks[0][i] == 0 && chunks[0][i + 1] == 0 && chunks[0][i + 2] == 1 && (chunks[0][i + 3] & 0x1F) == 5)
      sets = i;
  ASSERT_GT(sets, 0u);
  ASSERT_EQ(Header(MFX_CODEC_AVC, chunks[0]), MFX_ERR_NONE);
  ASSERT_EQ(MFXVideoDECODE_Init(session_, &params_), MFX_ERR_NONE);
  mfxFrameSurface1 surface = Surface();
  mfxSyncPoint sync = nullptr;
  EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_MORE_DATA);
  ASSERT_EQ(Decode(nullptr, &surface, &sync), MFX_ERR_NONE);
  MFXVideoCORE_SyncOperation(session_, sync, 60000);
  EXPECT_EQ(Decode(nullptr, &surface, &sync), MFX_ERR_MORE_DATA);

  Bytes picture = chunks[1];
  picture.insert(picture.end(), chunks[0].begin(), chunks[0].begin() + std::ptrdiff_t(sets));
  Append(picture);
  ASSERT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_NONE) << "without waiting for the drain";
  MFXVideoCORE_SyncOperation(session_, sync, 60000);
  EXPECT_EQ(Luma(surface), reference[1].y);

  Append(chunks[2]);
  while (Decode(&bs_, &surface, &sync) == MFX_ERR_NONE) MFXVideoCORE_SyncOperation(session_, sync, 60000);
  ASSERT_EQ(Decode(nullptr, &surface, &sync), MFX_ERR_NONE);
  MFXVideoCORE_SyncOperation(session_, sync, 60000);
  EXPECT_EQ(Luma(surface), reference[2].y);
}

TEST_F(RuntimeDecode, UnsynchronisedPicturesBeyondTheDepthMakeItBusy) {
  const Bytes stream = ReadFixture("avc_96x64.h264");
  ASSERT_EQ(Header(MFX_CODEC_AVC, stream), MFX_ERR_NONE);
  params_.AsyncDepth = 1;
  ASSERT_EQ(MFXVideoDECODE_Init(session_, &params_), MFX_ERR_NONE);
  mfxFrameSurface1 surface = Surface();
  mfxSyncPoint first = nullptr, second = nullptr;
  ASSERT_EQ(Decode(&bs_, &surface, &first), MFX_ERR_NONE);
  const mfxU32 left = bs_.DataLength;
  EXPECT_EQ(Decode(&bs_, &surface, &second), MFX_WRN_DEVICE_BUSY);
  EXPECT_EQ(bs_.DataLength, left);
  EXPECT_EQ(MFXVideoCORE_SyncOperation(session_, first, 60000), MFX_ERR_NONE);
  EXPECT_EQ(Decode(&bs_, &surface, &second), MFX_ERR_NONE);
}

// A surface that maps no planes is written through the session's frame
// allocator, locked only while the picture is written.
TEST_F(RuntimeDecode, UnmappedSurfacesAreWrittenThroughTheFrameAllocator) {
  const Bytes stream = ReadFixture("avc_crop.h264");
  ASSERT_EQ(Header(MFX_CODEC_AVC, stream), MFX_ERR_NONE);
  ASSERT_EQ(MFXVideoDECODE_Init(session_, &params_), MFX_ERR_NONE);
  SysMemFrameAllocator allocator;
  mfxFrameAllocResponse response;
  mfxFrameSurface1 surface;
  ASSERT_EQ(AllocatedSurface(allocator, params_.mfx.FrameInfo, 0x242, &response, &surface), MFX_ERR_NONE);
  mfxSyncPoint sync = nullptr;
  EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_NULL_PTR) << "no allocator, no planes";
  EXPECT_EQ(bs_.DataOffset, 0u) << "nothing taken";

  ASSERT_EQ(MFXVideoCORE_SetFrameAllocator(session_, &allocator), MFX_ERR_NONE);
  ASSERT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_NONE);
  EXPECT_EQ(surface.Data.Y, nullptr) << "unlocked again";
  ASSERT_EQ(allocator.LockFrame(surface.Data.MemId, &surface.Data), MFX_ERR_NONE);
  EXPECT_EQ(surface.Data.PitchLow, 128);
  EXPECT_EQ(surface.Info.CropX, 16);
  EXPECT_EQ(surface.Info.CropY, 8);
  EXPECT_EQ(Luma(surface), ReferenceDecode(MFX_CODEC_AVC, stream)[0].y);
  allocator.UnlockFrame(surface.Data.MemId, &surface.Data);
  allocator.FreeFrames(&response);
}

// A sequence header of a larger frame stops the decoder in front of it.
TEST_F(RuntimeDecode, ALargerStreamIsIncompatibleAndItsHeaderStays) {
  ASSERT_EQ(Header(MFX_CODEC_AVC, ReadFixture("avc_96x64.h264")), MFX_ERR_NONE);
  ASSERT_EQ(MFXVideoDECODE_Init(session_, &params_), MFX_ERR_NONE);
  mfxFrameSurface1 surface = Surface();
  mfxSyncPoint sync = nullptr;
  bs_.DataLength = 0;
  Append(ReadFixture("avc_160x112.h264"));
  EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_INCOMPATIBLE_VIDEO_PARAM);
  EXPECT_EQ(bs_.DataOffset, 0u);
  EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_INCOMPATIBLE_VIDEO_PARAM) << "until the application restarts";

  mfxVideoParam larger = params_;
  EXPECT_EQ(MFXVideoDECODE_DecodeHeader(session_, &bs_, &larger), MFX_ERR_NONE);
  EXPECT_EQ(MFXVideoDECODE_Reset(session_, &larger), MFX_ERR_INCOMPATIBLE_VIDEO_PARAM) << "a reset cannot grow it";
  EXPECT_EQ(MFXVideoDECODE_Reset(session_, &params_), MFX_ERR_NONE);
  EXPECT_EQ(MFXVideoDECODE_Close(session_), MFX_ERR_NONE);
  ASSERT_EQ(MFXVideoDECODE_Init(session_, &larger), MFX_ERR_NONE);
  params_ = larger;
  mfxFrameSurface1 big = Surface();
  EXPECT_EQ(Decode(&bs_, &big, &sync), MFX_ERR_NONE);
}

// A reset to a smaller stream keeps the frame size the decoder was opened
// with, so a stream of that size decodes again after it without a new Init.
TEST_F(RuntimeDecode, AResetToASmallerStreamKeepsTheOpenedSize) {
  ASSERT_EQ(Header(MFX_CODEC_AVC, ReadFixture("avc_160x112.h264")), MFX_ERR_NONE);
  ASSERT_EQ(MFXVideoDECODE_Init(session_, &params_), MFX_ERR_NONE);
  mfxVideoParam opened = params_;
  ASSERT_EQ(Header(MFX_CODEC_AVC, ReadFixture("avc_96x64.h264")), MFX_ERR_NONE);
  ASSERT_EQ(MFXVideoDECODE_Reset(session_, &params_), MFX_ERR_NONE);
  mfxVideoParam now{};
  ASSERT_EQ(MFXVideoDECODE_GetVideoParam(session_, &now), MFX_ERR_NONE);
  EXPECT_EQ(now.mfx.FrameInfo.Width, opened.mfx.FrameInfo.Width);
  EXPECT_EQ(now.mfx.FrameInfo.Height, opened.mfx.FrameInfo.Height);

  ASSERT_EQ(MFXVideoDECODE_Reset(session_, &opened), MFX_ERR_NONE) << "the opened size still fits";
  ASSERT_EQ(Header(MFX_CODEC_AVC, ReadFixture("avc_160x112.h264")), MFX_ERR_NONE);
  mfxFrameSurface1 surface = Surface();
  mfxSyncPoint sync = nullptr;
  EXPECT_EQ(Decode(&bs_, &surface, &sync), MFX_ERR_NONE);
}

}  // namespace
}  // namespace tamrix
