// The decode pipeline over the real dispatcher and the software runtime,
// decoding the fixture streams; every picture is compared with libavcodec's
// own decode of the same stream, converted by the test's reference code.
// The caller's buffer ends at an inaccessible page, so a picture written
// past it faults at once (the vector code that writes it is not
// instrumented by the sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mediacodec/decode_reference.h"
#include "mediacodec/mfx_report.h"
#include "mediacodec/pipeline_decode.h"
#include "mediacodec/test_runtime.h"
#include "platform/testing/guard_page.h"

namespace tamrix {
namespace {

using testing::Bytes;
using testing::Expected;
using testing::LayoutSize;
using testing::ReadFixture;
using testing::ReferenceDecode;
using testing::ReferenceFrames;
using testing::SplitPictures;
using testing::Yuv;

constexpr mfxU8 kUntouched = 0xA5;  // what a GuardedBuffer starts with

struct Stream {
  const char* file;
  mfxU32 codec;
  mfxU16 width, height;            // what the caller announces
  mfxU16 frameWidth, frameHeight;  // the decoder's frame, from the stream header
};

const Stream kAvc{"avc_96x64.h264", MFX_CODEC_AVC, 96, 64, 96, 64};
const Stream kAvcLarger{"avc_160x112.h264", MFX_CODEC_AVC, 160, 112, 160, 112};
const Stream kAvcCrop{"avc_crop.h264", MFX_CODEC_AVC, 112, 80, 128, 96};
const Stream kMpeg2Wide{"mpeg2_720x480.m2v", MFX_CODEC_MPEG2, 720, 480, 720, 480};
const Stream kMpeg2Interlaced{"mpeg2_interlaced_160x72.m2v", MFX_CODEC_MPEG2, 160, 72, 160, 96};
// Sides off every multiple of 16 and 32, down to two rows.
const Stream kOddSizes[] = {{"avc_18x2.h264", MFX_CODEC_AVC, 18, 2, 32, 16},
                            {"avc_102x30.h264", MFX_CODEC_AVC, 102, 30, 112, 32},
                            {"mpeg2_50x2.m2v", MFX_CODEC_MPEG2, 50, 2, 64, 16},
                            {"mpeg2_34x18.m2v", MFX_CODEC_MPEG2, 34, 18, 48, 32}};

constexpr size_t kLargestPicture = 720 * 480 * 3;

// One pipeline and the caller's side of XarnDecodeFrame. The caller's
// buffer holds `size` bytes and ends at a guard page.
class Decoder {
 public:
  Decoder(mfxU32 codec, mfxU32 colour, size_t size = kLargestPicture + 64) : output_(size) {
    DecodeSettings settings{codec, MFX_IMPL_HARDWARE, colour};
    status_ = pipeline_.Init(&settings);
  }
  mfxStatus Chunk(const Bytes& bytes, mfxU16 width, mfxU16 height) { return Chunk(bytes.data(), bytes.size(), width, height); }
  mfxStatus Chunk(const mfxU8* data, size_t size, mfxU16 width, mfxU16 height) {
    DecodeChunkArgs args;
    args.data = data;
    args.length = static_cast<mfxU32>(size);
    args.width = width, args.height = height;
    args.output = output_.data();
    args.outWidth = &outWidth, args.outHeight = &outHeight;
    args.outColourType = &outColourType, args.outFrameRate = &outFrameRate;
    return pipeline_.DecodeChunk(args);
  }
  // The picture written, `size` bytes, and whether nothing lies past it.
  Bytes Written(size_t size) const { return Bytes(output_.data(), output_.data() + size); }
  bool NothingPast(size_t size) const {
    return std::all_of(output_.data() + size, output_.data() + output_.size(), [](mfxU8 b) { return b == kUntouched; });
  }
  bool Untouched() const { return NothingPast(0); }

  CPipeline_Decode pipeline_;
  mfxStatus status_ = MFX_ERR_NONE;
  dvr::testing::GuardedBuffer output_;
  mfxU16 outWidth = 0, outHeight = 0;
  mfxU32 outColourType = 99, outFrameRate = 0;
};

class PipelineDecode : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_.Loaded()); }
  testing::RuntimeScript script_;
};

// ---- every colour layout, from real decoding ----

struct LayoutCase {
  mfxU32 fourCC;
  mfxU32 colourType;
};
const LayoutCase kLayouts[] = {{MFX_FOURCC_NV12, 3}, {MFX_FOURCC_YV12, 2}, {MFX_FOURCC_YUY2, 1},
                               {MFX_FOURCC_UYVY, 0}, {MFX_FOURCC_RGB3, 5}};

// Every picture is laid out and reported at the frame size:
// the whole frame from its top-left corner, whatever the crop, into a
// buffer of exactly that layout's size.
void ExpectStreamDecodes(const Stream& stream, const LayoutCase& layout) {
  const Bytes bytes = ReadFixture(stream.file);
  const std::vector<Bytes> chunks = SplitPictures(stream.codec, bytes);
  const std::vector<Yuv> reference = ReferenceFrames(stream.codec, bytes, stream.frameWidth, stream.frameHeight);
  ASSERT_FALSE(chunks.empty());
  ASSERT_EQ(chunks.size(), reference.size()) << "one picture a chunk";
  const size_t size = LayoutSize(stream.frameWidth, stream.frameHeight, layout.fourCC);
  Decoder decoder(stream.codec, layout.fourCC, size);
  ASSERT_EQ(decoder.status_, MFX_ERR_NONE);
  for (size_t i = 0; i < chunks.size(); ++i) {
    SCOPED_TRACE(std::string(stream.file) + " picture " + std::to_string(i));
    ASSERT_EQ(decoder.Chunk(chunks[i], stream.width, stream.height), MFX_ERR_NONE);
    EXPECT_EQ(decoder.outWidth, stream.frameWidth);
    EXPECT_EQ(decoder.outHeight, stream.frameHeight);
    EXPECT_EQ(decoder.outColourType, layout.colourType);
    ASSERT_TRUE(decoder.Written(size) == Expected(reference[i], layout.fourCC));
  }
}

TEST_F(PipelineDecode, AvcPicturesInEveryLayoutMatchTheReference) {
  for (const LayoutCase& layout : kLayouts) ExpectStreamDecodes(kAvc, layout);
}

TEST_F(PipelineDecode, Mpeg2PicturesInEveryLayoutMatchTheReference) {
  for (const LayoutCase& layout : kLayouts) ExpectStreamDecodes(kMpeg2Interlaced, layout);
}

// Small odd pictures fill exactly their frame's layout in a buffer whose
// end touches an inaccessible page.
TEST_F(PipelineDecode, SmallOddSizesFillExactlyTheirBuffer) {
  for (const Stream& stream : kOddSizes)
    for (const LayoutCase& layout : kLayouts) ExpectStreamDecodes(stream, layout);
}

// 720 columns lie in frames 736 bytes apart.
TEST_F(PipelineDecode, A720WidePictureIsReadAtItsPitch) {
  ExpectStreamDecodes(kMpeg2Wide, {MFX_FOURCC_YUY2, 1});
  ExpectStreamDecodes(kMpeg2Wide, {MFX_FOURCC_NV12, 3});
}

// The visible 112x80 lie 16 columns right and 8 rows down in the frame of
// 128x96; the caller gets the whole frame and is told its size.
TEST_F(PipelineDecode, TheWholeFrameIsWrittenWhateverTheCrop) {
  for (const LayoutCase& layout : kLayouts) ExpectStreamDecodes(kAvcCrop, layout);
}

// 160x72 interlaced lies in a frame of 160x96; the rows below the picture
// are the surface's (zero).
TEST_F(PipelineDecode, AnInterlacedFrameIsWrittenWithItsAlignedHeight) {
  ExpectStreamDecodes(kMpeg2Interlaced, {MFX_FOURCC_NV12, 3});
  ExpectStreamDecodes(kMpeg2Interlaced, {MFX_FOURCC_RGB3, 5});
}

TEST_F(PipelineDecode, TheFrameRateIsTheStreamsInWholeFrames) {
  const struct {
    Stream stream;
    mfxU32 rate;
  } cases[] = {{kAvc, 25}, {kAvcCrop, 29}, {kMpeg2Wide, 30}, {kMpeg2Interlaced, 25}};
  for (const auto& c : cases) {
    Decoder decoder(c.stream.codec, MFX_FOURCC_NV12);
    ASSERT_EQ(decoder.Chunk(SplitPictures(c.stream.codec, ReadFixture(c.stream.file))[0], c.stream.width,
                            c.stream.height),
              MFX_ERR_NONE);
    EXPECT_EQ(decoder.outFrameRate, c.rate) << c.stream.file;
  }
}

// ---- chunks ----

TEST_F(PipelineDecode, AnEmptyChunkAsksForMoreDataAndLeavesTheBitstream) {
  const Bytes stream = ReadFixture(kAvc.file);
  Decoder decoder(MFX_CODEC_AVC, MFX_FOURCC_NV12);
  ASSERT_EQ(decoder.Chunk(stream.data(), 7, 96, 64), MFX_ERR_MORE_DATA) << "a header cut short";
  const mfxBitstream held = decoder.pipeline_.Bitstream();
  ASSERT_GT(held.DataLength, 0u);
  const Bytes heldBytes(held.Data + held.DataOffset, held.Data + held.DataOffset + held.DataLength);

  EXPECT_EQ(decoder.Chunk(stream.data(), 0, 96, 64), MFX_ERR_MORE_DATA);
  const mfxBitstream after = decoder.pipeline_.Bitstream();
  EXPECT_EQ(after.DataOffset, held.DataOffset);
  ASSERT_EQ(after.DataLength, held.DataLength);
  EXPECT_EQ(Bytes(after.Data + after.DataOffset, after.Data + after.DataOffset + after.DataLength), heldBytes);
  EXPECT_EQ(decoder.Chunk(nullptr, 5, 96, 64), MFX_ERR_NULL_PTR);
  EXPECT_TRUE(decoder.Untouched());
}

// The parameter sets alone: the header is read, no picture completes.
TEST_F(PipelineDecode, AChunkCompletingNoPictureWritesOnlyTheFrameRate) {
  const Bytes first = SplitPictures(MFX_CODEC_AVC, ReadFixture(kAvc.file))[0];
  size_t slice = 0;  // where the key picture's slice begins
  for (size_t i = 0; i + 3 < first.size() && !slice; ++i)
    if (first[i] == 0 && first[i + 1] == 0 && first[i + 2] == 1 && (first[i + 3] & 0x1F) == 5) slice = i;
  ASSERT_GT(slice, 0u);
  Decoder decoder(MFX_CODEC_AVC, MFX_FOURCC_NV12);
  EXPECT_EQ(decoder.Chunk(first.data(), slice, 96, 64), MFX_ERR_NONE);
  EXPECT_EQ(decoder.outFrameRate, 25u);
  EXPECT_EQ(decoder.outWidth, 0);
  EXPECT_EQ(decoder.outColourType, 99u);
  EXPECT_TRUE(decoder.Untouched());

  // The rest of the picture completes it.
  EXPECT_EQ(decoder.Chunk(first.data() + slice, first.size() - slice, 96, 64), MFX_ERR_NONE);
  const Yuv picture = ReferenceDecode(MFX_CODEC_AVC, ReadFixture(kAvc.file))[0];
  EXPECT_TRUE(decoder.Written(LayoutSize(96, 64, MFX_FOURCC_NV12)) == Expected(picture, MFX_FOURCC_NV12));
}

// A chunk of two pictures gives the first; the rest of the chunk is dropped.
TEST_F(PipelineDecode, AfterAPictureTheRestOfTheChunkIsDropped) {
  const std::vector<Bytes> chunks = SplitPictures(MFX_CODEC_AVC, ReadFixture(kAvc.file));
  Bytes two = chunks[0];
  two.insert(two.end(), chunks[1].begin(), chunks[1].end());
  Decoder decoder(MFX_CODEC_AVC, MFX_FOURCC_NV12);
  EXPECT_EQ(decoder.Chunk(two, 96, 64), MFX_ERR_NONE);
  EXPECT_EQ(decoder.pipeline_.Bitstream().DataLength, 0u);
  const Yuv picture = ReferenceDecode(MFX_CODEC_AVC, ReadFixture(kAvc.file))[0];
  EXPECT_TRUE(decoder.Written(LayoutSize(96, 64, MFX_FOURCC_NV12)) == Expected(picture, MFX_FOURCC_NV12));
}

// Fixed buffer: a chunk that does not fit behind the held data is refused
// whole, and the held data stays as it was.
TEST_F(PipelineDecode, AChunkOverflowingTheBufferIsRefusedAndTheHeldDataKept) {
  const Bytes stream = ReadFixture(kAvc.file);
  Decoder decoder(MFX_CODEC_AVC, MFX_FOURCC_NV12);
  ASSERT_EQ(decoder.Chunk(stream.data(), 7, 96, 64), MFX_ERR_MORE_DATA);
  const mfxBitstream held = decoder.pipeline_.Bitstream();
  const Bytes heldBytes(held.Data + held.DataOffset, held.Data + held.DataOffset + held.DataLength);
  const size_t room = CPipeline_Decode::kBitstreamSize - held.DataLength;

  Bytes big(room + 1, 0);
  EXPECT_EQ(decoder.Chunk(big, 96, 64), MFX_ERR_NOT_ENOUGH_BUFFER);
  const mfxBitstream after = decoder.pipeline_.Bitstream();
  ASSERT_EQ(after.DataLength, held.DataLength);
  EXPECT_EQ(Bytes(after.Data + after.DataOffset, after.Data + after.DataOffset + after.DataLength), heldBytes);
  Bytes huge(CPipeline_Decode::kBitstreamSize * 2, 0);
  EXPECT_EQ(decoder.Chunk(huge, 96, 64), MFX_ERR_NOT_ENOUGH_BUFFER);

  // Exactly the room left is taken.
  big.pop_back();
  EXPECT_NE(decoder.Chunk(big, 96, 64), MFX_ERR_NOT_ENOUGH_BUFFER);
}

// ---- restarts ----

// The caller announces the larger stream: the decoder restarts before the
// chunk is added, and the new header is read from it.
TEST_F(PipelineDecode, AnnouncedSizeChangeRestartsAndReadsTheNewHeader) {
  Decoder decoder(MFX_CODEC_AVC, MFX_FOURCC_NV12);
  const std::vector<Bytes> small = SplitPictures(MFX_CODEC_AVC, ReadFixture(kAvc.file));
  ASSERT_EQ(decoder.Chunk(small[0], 96, 64), MFX_ERR_NONE);
  ASSERT_EQ(decoder.Chunk(small[1], 96, 64), MFX_ERR_NONE);
  EXPECT_EQ(script_.Calls("MFXVideoDECODE_Close"), 0u);

  const Bytes larger = ReadFixture(kAvcLarger.file);
  const std::vector<Bytes> chunks = SplitPictures(MFX_CODEC_AVC, larger);
  const std::vector<Yuv> reference = ReferenceDecode(MFX_CODEC_AVC, larger);
  for (size_t i = 0; i < chunks.size(); ++i) {
    ASSERT_EQ(decoder.Chunk(chunks[i], 160, 112), MFX_ERR_NONE) << i;
    EXPECT_EQ(decoder.outWidth, 160);
    EXPECT_TRUE(decoder.Written(LayoutSize(160, 112, MFX_FOURCC_NV12)) == Expected(reference[i], MFX_FOURCC_NV12))
        << i;
  }
  EXPECT_EQ(script_.Calls("MFXVideoDECODE_Close"), 1u) << "one restart, before the first new chunk";
  EXPECT_EQ(script_.Calls("MFXVideoDECODE_DecodeHeader"), 2u);
}

// ---- statuses on the way ----

TEST_F(PipelineDecode, AnUnknownOutputColourFailsAfterDecoding) {
  Decoder decoder(MFX_CODEC_AVC, MFX_FOURCC_RGB4);
  ASSERT_EQ(decoder.status_, MFX_ERR_NONE);
  EXPECT_EQ(decoder.Chunk(SplitPictures(MFX_CODEC_AVC, ReadFixture(kAvc.file))[0], 96, 64), MFX_ERR_UNSUPPORTED);
  EXPECT_GE(script_.Calls("MFXVideoCORE_SyncOperation"), 1u) << "a picture was decoded";
  EXPECT_TRUE(decoder.Untouched());
  EXPECT_EQ(decoder.outFrameRate, 25u);
}

TEST_F(PipelineDecode, BusyAndMoreSurfaceAreWaitedOutAndThePictureComes) {
  const std::vector<Bytes> chunks = SplitPictures(MFX_CODEC_AVC, ReadFixture(kAvc.file));
  const Yuv picture = ReferenceDecode(MFX_CODEC_AVC, ReadFixture(kAvc.file))[0];
  for (int status : {MFX_WRN_DEVICE_BUSY, MFX_ERR_MORE_SURFACE}) {
    Decoder decoder(MFX_CODEC_AVC, MFX_FOURCC_NV12);
    script_.At("MFXVideoDECODE_DecodeFrameAsync", 1, status);
    script_.At("MFXVideoDECODE_DecodeFrameAsync", 2, status);
    const unsigned before = script_.Calls("MFXVideoDECODE_DecodeFrameAsync");
    EXPECT_EQ(decoder.Chunk(chunks[0], 96, 64), MFX_ERR_NONE) << status;
    EXPECT_GE(script_.Calls("MFXVideoDECODE_DecodeFrameAsync"), before + 3);
    EXPECT_TRUE(decoder.Written(LayoutSize(96, 64, MFX_FOURCC_NV12)) == Expected(picture, MFX_FOURCC_NV12)) << status;
  }
}

// A runtime that stays busy fails the chunk instead of holding the caller
// for ever.
TEST_F(PipelineDecode, ARuntimeThatStaysBusyFailsTheChunk) {
  const std::vector<Bytes> chunks = SplitPictures(MFX_CODEC_AVC, ReadFixture(kAvc.file));
  Decoder decoder(MFX_CODEC_AVC, MFX_FOURCC_NV12);
  const unsigned before = script_.Calls("MFXVideoDECODE_DecodeFrameAsync");
  for (unsigned nth = 1; nth <= static_cast<unsigned>(tamrix::kBusyTries) + 2; ++nth)
    script_.At("MFXVideoDECODE_DecodeFrameAsync", nth, MFX_WRN_DEVICE_BUSY);
  EXPECT_EQ(decoder.Chunk(chunks[0], 96, 64), MFX_ERR_DEVICE_FAILED);
  EXPECT_LE(script_.Calls("MFXVideoDECODE_DecodeFrameAsync"), before + tamrix::kBusyTries + 2);
}

// A wait that fails is the chunk's result, not a chunk without a picture:
// no size or colour type is reported. A converted layout is not written;
// NV12 is the decoder's own output, written into the caller's buffer by the
// decoder itself, so what the buffer holds after a failure is the
// decoder's affair.
TEST_F(PipelineDecode, AFailedWaitEndsTheChunkWithItsStatus) {
  for (mfxU32 colour : {MFX_FOURCC_YV12, MFX_FOURCC_NV12}) {
    Decoder decoder(MFX_CODEC_AVC, colour);
    script_.Next("MFXVideoCORE_SyncOperation", MFX_ERR_DEVICE_FAILED);
    EXPECT_EQ(decoder.Chunk(SplitPictures(MFX_CODEC_AVC, ReadFixture(kAvc.file))[0], 96, 64), MFX_ERR_DEVICE_FAILED);
    EXPECT_EQ(decoder.outWidth, 0);
    EXPECT_EQ(decoder.outColourType, 99u);
    if (colour != MFX_FOURCC_NV12) {
      EXPECT_TRUE(decoder.Untouched());
    }
  }
}

// ---- the runtime's surfaces ----

// Surface memory whose every buffer ends at a guard page: a runtime that
// writes past the surface the frame allocator laid out faults at once.
class GuardedSurfaceMemory : public MFXBufferAllocator {
 public:
  mfxStatus AllocBuffer(mfxU32 size, mfxU16 type, mfxMemId* id) override {
    if (!(type & MFX_MEMTYPE_SYSTEM_MEMORY)) return MFX_ERR_UNSUPPORTED;
    buffers_.push_back(std::make_unique<dvr::testing::GuardedBuffer>(size));
    *id = buffers_.back().get();
    return MFX_ERR_NONE;
  }
  mfxStatus LockBuffer(mfxMemId id, mfxU8** data) override {
    *data = static_cast<dvr::testing::GuardedBuffer*>(id)->data();
    return MFX_ERR_NONE;
  }
  mfxStatus UnlockBuffer(mfxMemId) override { return MFX_ERR_NONE; }
  mfxStatus FreeBuffer(mfxMemId id) override {
    std::erase_if(buffers_, [id](const auto& buffer) { return buffer.get() == id; });
    return MFX_ERR_NONE;
  }
  // Whether `p` lies inside one of the buffers.
  bool Holds(const mfxU8* p) const {
    return std::any_of(buffers_.begin(), buffers_.end(),
                       [p](const auto& b) { return p >= b->data() && p < b->data() + b->size(); });
  }

 private:
  std::vector<std::unique_ptr<dvr::testing::GuardedBuffer>> buffers_;
};

// The runtime decodes into the pipeline's own surface, at the frame
// allocator's pitch (rounded up to 32: 384 for a 368-wide frame), never
// into the caller's buffer; the picture is then copied out. Surface and
// caller's buffer both end at guard pages, so a write past either faults,
// and the caller's bytes past the picture stay as they were.
TEST_F(PipelineDecode, TheRuntimeDecodesIntoTheAllocatorsSurfaceNotTheCallersBuffer) {
  const Stream odd{"avc_360x202.h264", MFX_CODEC_AVC, 360, 202, 368, 208};
  const Bytes bytes = ReadFixture(odd.file);
  const std::vector<Bytes> chunks = SplitPictures(odd.codec, bytes);
  const std::vector<Yuv> reference = ReferenceFrames(odd.codec, bytes, odd.frameWidth, odd.frameHeight);
  ASSERT_EQ(chunks.size(), reference.size());
  constexpr size_t kPitch = 384, kRows = 224;
  for (const LayoutCase& layout : kLayouts) {
    const size_t size = LayoutSize(odd.frameWidth, odd.frameHeight, layout.fourCC);
    GuardedSurfaceMemory memory;
    Decoder decoder(odd.codec, layout.fourCC, size + 4096);
    decoder.pipeline_.SetSurfaceMemory(&memory);
    for (size_t i = 0; i < chunks.size(); ++i) {
      SCOPED_TRACE("layout " + std::to_string(layout.colourType) + " picture " + std::to_string(i));
      ASSERT_EQ(decoder.Chunk(chunks[i], odd.width, odd.height), MFX_ERR_NONE);
      ASSERT_TRUE(decoder.Written(size) == Expected(reference[i], layout.fourCC));
      EXPECT_TRUE(decoder.NothingPast(size));
      const mfxFrameSurface1* surface = decoder.pipeline_.Surface();
      ASSERT_NE(surface, nullptr);
      EXPECT_EQ(surface->Data.PitchLow, kPitch);
      ASSERT_TRUE(memory.Holds(surface->Data.Y) && memory.Holds(surface->Data.UV));
      EXPECT_EQ(surface->Data.UV - surface->Data.Y, ptrdiff_t(kPitch * kRows));
      // The picture lies in the surface, at its pitch.
      for (size_t row = 0; row < odd.frameHeight; row += 69)
        ASSERT_TRUE(std::equal(reference[i].y.begin() + row * odd.frameWidth,
                               reference[i].y.begin() + (row + 1) * odd.frameWidth, surface->Data.Y + row * kPitch))
            << "row " << row;
    }
  }
}

// Where the caller's packed NV12 buffer is byte for byte the surface's
// layout (a frame of 96 x 64: pitch 96, chroma right behind 64 rows), the
// runtime writes every picture after the first straight into it: the
// pipeline's own surface keeps the first picture, the one that showed the
// runtime hands its surfaces back. The caller's buffer is exactly the
// picture's size and ends at a guard page. Another layout, or a buffer
// off the allocator's alignment, is decoded into the surface and copied
// out.
TEST_F(PipelineDecode, NV12LaidOutAsTheSurfaceIsDecodedStraightIntoTheCallersBuffer) {
  const Bytes bytes = ReadFixture(kAvc.file);
  const std::vector<Bytes> chunks = SplitPictures(kAvc.codec, bytes);
  const std::vector<Yuv> reference = ReferenceFrames(kAvc.codec, bytes, kAvc.frameWidth, kAvc.frameHeight);
  ASSERT_GE(chunks.size(), 3u);
  ASSERT_NE(reference[0].y, reference[1].y) << "pictures that tell apart where each was written";
  const struct {
    mfxU32 fourCC;
    size_t slack;  // bytes of the caller's buffer behind the picture
    bool straight;
  } cases[] = {{MFX_FOURCC_NV12, 0, true}, {MFX_FOURCC_NV12, 8, false}, {MFX_FOURCC_YV12, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("colour " + std::to_string(c.fourCC) + " slack " + std::to_string(c.slack));
    const size_t size = LayoutSize(kAvc.frameWidth, kAvc.frameHeight, c.fourCC);
    GuardedSurfaceMemory memory;
    Decoder decoder(kAvc.codec, c.fourCC, size + c.slack);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(decoder.output_.data()) % 16, c.slack % 16);
    decoder.pipeline_.SetSurfaceMemory(&memory);
    for (size_t i = 0; i < chunks.size(); ++i) {
      SCOPED_TRACE("picture " + std::to_string(i));
      ASSERT_EQ(decoder.Chunk(chunks[i], kAvc.width, kAvc.height), MFX_ERR_NONE);
      ASSERT_TRUE(decoder.Written(size) == Expected(reference[i], c.fourCC));
      EXPECT_TRUE(decoder.NothingPast(size));
      const mfxFrameSurface1* surface = decoder.pipeline_.Surface();
      ASSERT_TRUE(memory.Holds(surface->Data.Y) && memory.Holds(surface->Data.UV)) << "its own planes back";
      const size_t inSurface = c.straight ? 0 : i;
      EXPECT_TRUE(std::equal(reference[inSurface].y.begin(), reference[inSurface].y.end(), surface->Data.Y));
    }
  }
}

// ---- writing a surface: pitch, frame size and the fixed-point colours ----

// An NV12 surface whose planes each end at a guard page (the last row has
// no padding after it), so that reading past the frame faults.
struct Surface {
  Surface(mfxU16 width, mfxU16 height, mfxU16 pitch)
      : y(size_t{pitch} * (height - 1u) + width),
        uv(size_t{pitch} * ((height + 1u) / 2 - 1) + 2 * ((width + 1u) / 2)) {
    s.Info.FourCC = MFX_FOURCC_NV12;
    s.Info.Width = width, s.Info.Height = height;
    s.Info.CropW = width, s.Info.CropH = height;
    s.Data.Y = y.data(), s.Data.UV = uv.data();
    s.Data.PitchLow = pitch;
  }
  // The whole frame as a planar picture, read the plain way.
  Yuv Frame() const {
    const mfxFrameInfo& i = s.Info;
    const size_t pitch = s.Data.PitchLow;
    Yuv p;
    p.width = i.Width, p.height = i.Height;
    for (int r = 0; r < p.height; ++r)
      for (int c = 0; c < p.width; ++c) p.y.push_back(y.data()[r * pitch + c]);
    for (int r = 0; r < (p.height + 1) / 2; ++r)
      for (int c = 0; c < (p.width + 1) / 2; ++c) {
        p.u.push_back(uv.data()[r * pitch + 2 * c]);
        p.v.push_back(uv.data()[r * pitch + 2 * c + 1]);
      }
    return p;
  }
  void Fill(unsigned seed) {
    for (dvr::testing::GuardedBuffer* plane : {&y, &uv})
      for (size_t i = 0; i < plane->size(); ++i) plane->data()[i] = static_cast<mfxU8>((seed = seed * 1103515245 + 12345) >> 16);
  }
  mfxFrameSurface1 s{};
  dvr::testing::GuardedBuffer y, uv;
};

// The crop does not move the picture: the frame is written from its
// top-left corner, at its pitch, and its size reported. Odd frame sizes
// (which the Media SDK does not make) follow the layouts of decode_reference.h.
TEST_F(PipelineDecode, SurfacesAreReadAtTheirPitchAsWholeFrames) {
  struct Case {
    mfxU16 width, height, pitch, cropX, cropY, cropW, cropH;
  } cases[] = {{720, 8, 736, 0, 0, 720, 8}, {64, 32, 64, 4, 2, 56, 28}, {48, 16, 96, 16, 4, 30, 10},
               {1920, 4, 1920, 0, 0, 1920, 2},  {1283, 3, 1296, 0, 0, 1283, 3}, {45, 7, 46, 2, 2, 40, 4},
               {33, 5, 64, 0, 0, 33, 5},        {1, 1, 2, 0, 0, 1, 1}};
  for (const Case& c : cases) {
    Surface surface(c.width, c.height, c.pitch);
    surface.Fill(7);
    surface.s.Info.CropX = c.cropX, surface.s.Info.CropY = c.cropY;
    surface.s.Info.CropW = c.cropW, surface.s.Info.CropH = c.cropH;
    for (const LayoutCase& layout : kLayouts) {
      const size_t size = LayoutSize(c.width, c.height, layout.fourCC);
      Decoder decoder(MFX_CODEC_AVC, layout.fourCC, size);
      DecodeChunkArgs args;
      args.output = decoder.output_.data();
      args.outWidth = &decoder.outWidth, args.outHeight = &decoder.outHeight;
      args.outColourType = &decoder.outColourType;
      ASSERT_EQ(decoder.pipeline_.WriteOutputPicture(&surface.s, args), MFX_ERR_NONE);
      EXPECT_TRUE(decoder.Written(size) == Expected(surface.Frame(), layout.fourCC))
          << c.width << "x" << c.height << " pitch " << c.pitch << " layout " << layout.colourType;
      EXPECT_EQ(decoder.outWidth, c.width);
      EXPECT_EQ(decoder.outHeight, c.height);
      EXPECT_EQ(decoder.outColourType, layout.colourType);
    }
  }
}

TEST_F(PipelineDecode, Rgb3BlackAndWhiteAreTheFixedPointValues) {
  Surface surface(2, 2, 2);
  const struct {
    mfxU8 y;
    mfxU8 bgr;
  } cases[] = {{16, 0}, {235, 254}};
  for (const auto& c : cases) {
    std::fill(surface.y.data(), surface.y.data() + surface.y.size(), c.y);
    std::fill(surface.uv.data(), surface.uv.data() + surface.uv.size(), 128);
    Decoder decoder(MFX_CODEC_AVC, MFX_FOURCC_RGB3);
    DecodeChunkArgs args;
    args.output = decoder.output_.data();
    ASSERT_EQ(decoder.pipeline_.WriteOutputPicture(&surface.s, args), MFX_ERR_NONE);
    EXPECT_EQ(decoder.Written(12), Bytes(12, c.bgr)) << int(c.y);
  }
  Decoder decoder(MFX_CODEC_AVC, MFX_FOURCC_NV12);
  DecodeChunkArgs noOutput;
  EXPECT_EQ(decoder.pipeline_.WriteOutputPicture(&surface.s, noOutput), MFX_ERR_NULL_PTR);
  noOutput.output = decoder.output_.data();
  EXPECT_EQ(decoder.pipeline_.WriteOutputPicture(nullptr, noOutput), MFX_ERR_NULL_PTR);
  mfxFrameSurface1 unmapped = surface.s;
  unmapped.Data.UV = nullptr;
  EXPECT_EQ(decoder.pipeline_.WriteOutputPicture(&unmapped, noOutput), MFX_ERR_NULL_PTR);
  EXPECT_TRUE(decoder.Untouched());
}

}  // namespace
}  // namespace tamrix
