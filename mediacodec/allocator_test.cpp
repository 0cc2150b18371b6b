/*
 * Checks the system-memory frame and buffer allocators through their methods and through the
 * callback tables they inherit. A frame is a buffer with more structure: a 32-byte buffer header
 * marked BUFF, a 96-byte frame header marked FRME, then the planes. The tests read these bytes
 * directly, so a change of layout has to be made here too. Frame requests go through Init,
 * AllocFrames, LockFrame, UnlockFrame and FreeFrames in that order, and external requests may
 * share one response. The last tests cover the buffers alone, including the huge-page placement of
 * large ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "mediacodec/frame_allocator.h"

namespace tamrix {
namespace {

constexpr mfxU16 kSys = MFX_MEMTYPE_SYSTEM_MEMORY;
// This and kFromEncoder differ only in the origin bit, which is what decides whether two external
// requests share frames.
constexpr mfxU16 kFromDecoder = MFX_MEMTYPE_EXTERNAL_FRAME | MFX_MEMTYPE_FROM_DECODE | kSys;  // 0x242
constexpr mfxU16 kFromEncoder = MFX_MEMTYPE_EXTERNAL_FRAME | MFX_MEMTYPE_FROM_ENCODE | kSys;  // 0x142

// Minimum and suggested count are equal, so the expected number of frames is unambiguous. A count
// of 0 builds the empty request that must be refused.
mfxFrameAllocRequest Request(mfxU32 fourcc, mfxU16 width, mfxU16 height, mfxU16 type, mfxU16 count = 1) {
  mfxFrameAllocRequest request{};
  request.Info.FourCC = fourcc;
  request.Info.Width = width;
  request.Info.Height = height;
  request.Type = type;
  request.NumFrameMin = request.NumFrameSuggested = count;
  return request;
}

// The data size the buffer header of a frame records.
mfxU32 RecordedSize(mfxMemId id) {
  // The size follows the 4-byte marker. It counts the bytes after the 32-byte buffer header, so a
  // frame's size includes its 96-byte frame header.
  mfxU32 size = 0;
  std::memcpy(&size, static_cast<const mfxU8*>(id) + 4, sizeof size);
  return size;
}

class FrameAllocatorTest : public ::testing::Test {
 protected:
  // Init with null parameters lets the allocator work without a buffer allocator from the caller.
  // Each test gets a fresh fixture, so no external slot is taken at its start.
  void SetUp() override { ASSERT_EQ(allocator_.Init(nullptr), MFX_ERR_NONE); }
  SysMemFrameAllocator allocator_;
};

struct SizeCase {
  mfxU32 fourcc;
  mfxU16 width, height;
  mfxU32 dataBytes;
};

TEST_F(FrameAllocatorTest, FrameSizesFollowTheColourFormatWithSidesRoundedTo32) {
  // 1920 is already a multiple of 32 and 1080 rounds up to 1088. NV12 takes 12 bits per pixel, so
  // 1920 * 1088 * 12 / 8 is 3133440, and the frame header brings it to 3133536. For 100 x 50 the
  // sides become 128 x 64, so YUY2 needs 16384 + 96 bytes.
  const SizeCase cases[] = {
      {MFX_FOURCC_NV12, 1920, 1080, 3133536},  // 12 * 1920 * 1088 / 8 + 96
      {MFX_FOURCC_YV12, 1920, 1080, 3133536},
      {MFX_FOURCC_YUY2, 100, 50, 128 * 64 * 2 + 96},
      {MFX_FOURCC_RGB3, 100, 50, 128 * 64 * 3 + 96},
      {MFX_FOURCC_RGB4, 32, 32, 32 * 32 * 4 + 96},
  };
  for (const SizeCase& c : cases) {
    mfxFrameAllocRequest request = Request(c.fourcc, c.width, c.height, MFX_MEMTYPE_FROM_DECODE | kSys, 2);
    mfxFrameAllocResponse response{};
    ASSERT_EQ(allocator_.AllocFrames(&request, &response), MFX_ERR_NONE) << c.fourcc;
    // Two frames are requested so that the second one's header is checked as well as the first's.
    ASSERT_EQ(response.NumFrameActual, 2);
    EXPECT_EQ(RecordedSize(response.mids[0]), c.dataBytes) << c.fourcc;
    EXPECT_EQ(RecordedSize(response.mids[1]), c.dataBytes) << c.fourcc;
    EXPECT_EQ(allocator_.FreeFrames(&response), MFX_ERR_NONE);
  }
  // The memory type is one that the cases above use, so the refusal comes from the colour format
  // alone.
  mfxFrameAllocRequest uyvy = Request(MFX_FOURCC_UYVY, 64, 64, MFX_MEMTYPE_FROM_DECODE | kSys);
  mfxFrameAllocResponse response{};
  EXPECT_EQ(allocator_.AllocFrames(&uyvy, &response), MFX_ERR_UNSUPPORTED);
}

struct LockCase {
  mfxU32 fourcc;
  // Bytes per row of the first plane, taken from the rounded width: 128 pixels give 256 in YUY2,
  // 384 in RGB3 and 512 in RGB4.
  mfxU32 pitch;
  // Plane offsets from the start of the planes; -1 where the plane is unset.
  long y, u, v, a;
};

TEST_F(FrameAllocatorTest, LockMapsThePlanesAndPitchOfEachFormat) {
  const long wh = 128 * 64;  // 100 x 50 rounded up to 32
  // With wh = 8192, YV12 puts V at 8192 and U a quarter plane later, at 10240. The packed formats
  // have all their pointers within the first pixels: YUY2 is stored Y U Y V, and the RGB formats B
  // G R, so R is at offset 2.
  const LockCase cases[] = {
      {MFX_FOURCC_NV12, 128, 0, wh, -1, -1},  // u: the interleaved UV plane
      {MFX_FOURCC_YV12, 128, 0, wh + wh / 4, wh, -1},
      {MFX_FOURCC_YUY2, 256, 0, 1, 3, -1},
      {MFX_FOURCC_RGB3, 384, 2, 1, 0, -1},  // y: R, u: G, v: B
      {MFX_FOURCC_RGB4, 512, 2, 1, 0, 3},
  };
  for (const LockCase& c : cases) {
    mfxFrameAllocRequest request = Request(c.fourcc, 100, 50, MFX_MEMTYPE_FROM_VPPIN | kSys);
    mfxFrameAllocResponse response{};
    ASSERT_EQ(allocator_.AllocFrames(&request, &response), MFX_ERR_NONE);
    // Starting from zero matters: a plane that LockFrame leaves unset stays null and is reported
    // as -1.
    mfxFrameData data{};
    ASSERT_EQ(allocator_.LockFrame(response.mids[0], &data), MFX_ERR_NONE);
    // Skips the buffer header and then the frame header, 128 bytes in all.
    const mfxU8* planes = static_cast<const mfxU8*>(response.mids[0]) + 32 + 96;
    auto at = [&](const mfxU8* p) { return p ? static_cast<long>(p - planes) : -1L; };
    // The pitch is split over two 16-bit fields, so both halves are joined before comparing.
    EXPECT_EQ((mfxU32{data.PitchHigh} << 16) | data.PitchLow, c.pitch) << c.fourcc;
    EXPECT_EQ(at(data.Y), c.y) << c.fourcc;
    EXPECT_EQ(at(data.U), c.u) << c.fourcc;
    EXPECT_EQ(at(data.V), c.v) << c.fourcc;
    EXPECT_EQ(at(data.A), c.a) << c.fourcc;

    EXPECT_EQ(allocator_.UnlockFrame(response.mids[0], &data), MFX_ERR_NONE);
    // Unlocking clears the pitch and the plane pointers, so the structure cannot be used to reach
    // the frame without another lock.
    EXPECT_EQ(data.Pitch, 0);
    EXPECT_EQ(data.Y, nullptr);
    EXPECT_EQ(data.U, nullptr);
    EXPECT_EQ(allocator_.FreeFrames(&response), MFX_ERR_NONE);
  }
}

TEST_F(FrameAllocatorTest, ExternalRequestsOfOneOriginShareAResponseUntilTheLastFree) {
  mfxFrameAllocRequest request = Request(MFX_FOURCC_NV12, 64, 64, kFromDecoder);
  mfxFrameAllocResponse first{}, second{};
  ASSERT_EQ(allocator_.AllocFrames(&request, &first), MFX_ERR_NONE);
  ASSERT_EQ(allocator_.AllocFrames(&request, &second), MFX_ERR_NONE);
  // The same mids array comes back, not merely equal ids, so both responses name the same frames.
  EXPECT_EQ(first.mids, second.mids);

  // A request of another origin gets frames of its own.
  mfxFrameAllocRequest encoder = Request(MFX_FOURCC_NV12, 64, 64, kFromEncoder);
  mfxFrameAllocResponse third{};
  ASSERT_EQ(allocator_.AllocFrames(&encoder, &third), MFX_ERR_NONE);
  EXPECT_NE(third.mids[0], first.mids[0]);

  // Two allocations need two frees. The first leaves one user and the frames alive, the second
  // releases them, and a third finds no response to match.
  EXPECT_EQ(allocator_.FreeFrames(&first), MFX_ERR_NONE);
  mfxFrameData data{};
  EXPECT_EQ(allocator_.LockFrame(second.mids[0], &data), MFX_ERR_NONE) << "frames must live until the second Free";
  EXPECT_EQ(allocator_.FreeFrames(&second), MFX_ERR_NONE);
  EXPECT_EQ(allocator_.FreeFrames(&second), MFX_ERR_INVALID_HANDLE) << "nothing left to free";
  EXPECT_EQ(allocator_.FreeFrames(&third), MFX_ERR_NONE);
}

// Same origin as the decoder requests above, but with the internal flag in place of the external
// one, which turns sharing off. One free is therefore enough to end a response, and repeating it
// fails.
TEST_F(FrameAllocatorTest, InternalRequestsGetResponsesOfTheirOwn) {
  mfxFrameAllocRequest request = Request(MFX_FOURCC_NV12, 64, 64, MFX_MEMTYPE_INTERNAL_FRAME | MFX_MEMTYPE_FROM_DECODE | kSys);
  mfxFrameAllocResponse a{}, b{};
  ASSERT_EQ(allocator_.AllocFrames(&request, &a), MFX_ERR_NONE);
  ASSERT_EQ(allocator_.AllocFrames(&request, &b), MFX_ERR_NONE);
  EXPECT_NE(a.mids[0], b.mids[0]);
  EXPECT_EQ(allocator_.FreeFrames(&a), MFX_ERR_NONE);
  EXPECT_EQ(allocator_.FreeFrames(&a), MFX_ERR_INVALID_HANDLE);
  EXPECT_EQ(allocator_.FreeFrames(&b), MFX_ERR_NONE);
}

TEST_F(FrameAllocatorTest, RefusalsGiveTheirStatus) {
  mfxFrameAllocResponse response{};
  // Without the system memory bit there is nothing this allocator can provide.
  mfxFrameAllocRequest noSystemMemory = Request(MFX_FOURCC_NV12, 64, 64, MFX_MEMTYPE_FROM_DECODE);
  EXPECT_EQ(allocator_.AllocFrames(&noSystemMemory, &response), MFX_ERR_UNSUPPORTED);
  // System memory alone is not enough: the request must also say which component it comes from.
  mfxFrameAllocRequest noOrigin = Request(MFX_FOURCC_NV12, 64, 64, kSys);
  EXPECT_EQ(allocator_.AllocFrames(&noOrigin, &response), MFX_ERR_UNSUPPORTED);
  // An empty request and a null one report a failed allocation, while freeing null reports a bad
  // handle.
  mfxFrameAllocRequest none = Request(MFX_FOURCC_NV12, 64, 64, kFromDecoder, 0);
  EXPECT_EQ(allocator_.AllocFrames(&none, &response), MFX_ERR_MEMORY_ALLOC);
  EXPECT_EQ(allocator_.AllocFrames(nullptr, &response), MFX_ERR_MEMORY_ALLOC);
  EXPECT_EQ(allocator_.FreeFrames(nullptr), MFX_ERR_INVALID_HANDLE);
  // Frames in system memory have no device handle to give out, so this call is unsupported
  // whatever its arguments.
  EXPECT_EQ(allocator_.GetFrameHDL(nullptr, nullptr), MFX_ERR_UNSUPPORTED);

  // A shared response too small for a later request.
  mfxFrameAllocRequest one = Request(MFX_FOURCC_NV12, 64, 64, kFromDecoder, 1);
  // This request has the type of the one before it, so it is matched to that one-frame response,
  // which cannot supply three frames and is not enlarged.
  mfxFrameAllocRequest three = Request(MFX_FOURCC_NV12, 64, 64, kFromDecoder, 3);
  mfxFrameAllocResponse shared{};
  ASSERT_EQ(allocator_.AllocFrames(&one, &shared), MFX_ERR_NONE);
  EXPECT_EQ(allocator_.AllocFrames(&three, &response), MFX_ERR_MEMORY_ALLOC);

  // Four external slots: a fifth kind of external request finds none.
  std::vector<mfxFrameAllocResponse> held(3);
  // The shared decoder response above already holds one slot, so these three origins fill the
  // rest.
  const mfxU16 origins[] = {MFX_MEMTYPE_FROM_ENCODE, MFX_MEMTYPE_FROM_VPPIN, MFX_MEMTYPE_FROM_VPPOUT};
  for (int i = 0; i < 3; ++i) {
    mfxFrameAllocRequest r = Request(MFX_FOURCC_NV12, 64, 64, MFX_MEMTYPE_EXTERNAL_FRAME | origins[i] | kSys);
    ASSERT_EQ(allocator_.AllocFrames(&r, &held[i]), MFX_ERR_NONE);
  }
  // Combining two origin bits makes a type equal to none of the four held ones, so it needs a slot
  // of its own.
  mfxFrameAllocRequest fifth =
      Request(MFX_FOURCC_NV12, 64, 64, MFX_MEMTYPE_EXTERNAL_FRAME | MFX_MEMTYPE_FROM_DECODE | MFX_MEMTYPE_FROM_ENCODE | kSys);
  EXPECT_EQ(allocator_.AllocFrames(&fifth, &response), MFX_ERR_MEMORY_ALLOC);
  // Close releases what is still held (the sanitizer build catches a leak).
}

TEST(SysMemFrameAllocator, InitTakesOnlyItsOwnParameters) {
  // Derived from the common parameter base but not from SysMemAllocatorParams, so Init has to look
  // at the actual type of its argument.
  struct OtherParams : mfxAllocatorParams {} other;
  SysMemFrameAllocator allocator;
  EXPECT_EQ(allocator.Init(&other), MFX_ERR_NOT_INITIALIZED);

  mfxFrameAllocRequest request = Request(MFX_FOURCC_NV12, 64, 64, MFX_MEMTYPE_FROM_DECODE | kSys);
  mfxFrameAllocResponse response{};
  EXPECT_EQ(allocator.AllocFrames(&request, &response), MFX_ERR_NOT_INITIALIZED) << "no buffer allocator yet";

  SysMemBufferAllocator buffers;
  SysMemAllocatorParams params;
  // The allocator only borrows this object. The buffers are destroyed before the allocator at the
  // end of the test, so the frames are freed while both still exist.
  params.pBufferAllocator = &buffers;
  ASSERT_EQ(allocator.Init(&params), MFX_ERR_NONE);
  ASSERT_EQ(allocator.AllocFrames(&request, &response), MFX_ERR_NONE);
  mfxU8* bytes = nullptr;
  // Locking the frame's id directly in the buffer allocator works because a frame id is a buffer
  // id. The data it yields starts with the frame header, hence the marker.
  EXPECT_EQ(buffers.LockBuffer(response.mids[0], &bytes), MFX_ERR_NONE) << "frames come from the given allocator";
  EXPECT_EQ(std::memcmp(bytes, "FRME", 4), 0);
  EXPECT_EQ(allocator.FreeFrames(&response), MFX_ERR_NONE);
}

TEST(SysMemFrameAllocator, CallbackTableReachesTheAllocator) {
  SysMemFrameAllocator allocator;
  ASSERT_EQ(allocator.Init(nullptr), MFX_ERR_NONE);
  // From here on only the base table is used, as a C caller would: each callback receives pthis
  // and has to find its way back to the object.
  mfxFrameAllocator* table = &allocator;
  mfxFrameAllocRequest request = Request(MFX_FOURCC_NV12, 64, 64, kFromDecoder);
  mfxFrameAllocResponse response{};
  ASSERT_EQ(table->Alloc(table->pthis, &request, &response), MFX_ERR_NONE);
  mfxFrameData data{};
  EXPECT_EQ(table->Lock(table->pthis, response.mids[0], &data), MFX_ERR_NONE);
  // 64 is already a multiple of 32, and NV12 has one byte per luma pixel, so the pitch equals the
  // width.
  EXPECT_EQ(data.Pitch, 64);
  EXPECT_EQ(table->Unlock(table->pthis, response.mids[0], &data), MFX_ERR_NONE);
  EXPECT_EQ(table->GetHDL(table->pthis, response.mids[0], nullptr), MFX_ERR_UNSUPPORTED);
  EXPECT_EQ(table->Free(table->pthis, &response), MFX_ERR_NONE);
}

TEST(SysMemFrameAllocator, ABufferWithoutAFrameHeaderIsNoFrame) {
  SysMemBufferAllocator buffers;
  SysMemAllocatorParams params;
  params.pBufferAllocator = &buffers;
  SysMemFrameAllocator allocator;
  ASSERT_EQ(allocator.Init(&params), MFX_ERR_NONE);
  mfxMemId plain = nullptr;
  // 256 bytes leave room for a frame header, and the buffer is a valid one. Only the missing frame
  // marker can make LockFrame refuse it.
  ASSERT_EQ(buffers.AllocBuffer(256, kSys, &plain), MFX_ERR_NONE);
  mfxFrameData data{};
  EXPECT_EQ(allocator.LockFrame(plain, &data), MFX_ERR_INVALID_HANDLE);
  // A refused lock must leave the caller's structure without plane pointers.
  EXPECT_EQ(data.Y, nullptr);
  EXPECT_EQ(buffers.FreeBuffer(plain), MFX_ERR_NONE);
}

TEST(SysMemBufferAllocator, BuffersCarryAHeaderThatEveryOperationChecks) {
  SysMemBufferAllocator buffers;
  mfxBufferAllocator* table = &buffers;
  mfxMemId id = nullptr;
  // A missing output pointer is reported as such, here and in Lock below, unlike a bad id, which
  // gives the invalid handle status.
  EXPECT_EQ(table->Alloc(table->pthis, 100, kSys, nullptr), MFX_ERR_NULL_PTR);
  EXPECT_EQ(table->Alloc(table->pthis, 100, MFX_MEMTYPE_FROM_DECODE, &id), MFX_ERR_UNSUPPORTED);
  // For a buffer the origin bit is optional, but it is recorded in the header together with the
  // memory bit.
  ASSERT_EQ(table->Alloc(table->pthis, 100, kSys | MFX_MEMTYPE_FROM_ENCODE, &id), MFX_ERR_NONE);

  const auto* block = static_cast<const mfxU8*>(id);
  EXPECT_EQ(std::memcmp(block, "BUFF", 4), 0);
  // The type is a 16-bit value at offset 8, after the marker and the 32-bit size.
  mfxU16 type = 0;
  std::memcpy(&type, block + 8, 2);
  EXPECT_EQ(type, kSys | MFX_MEMTYPE_FROM_ENCODE);
  EXPECT_EQ(RecordedSize(id), 100u);

  mfxU8* data = nullptr;
  EXPECT_EQ(table->Lock(table->pthis, id, nullptr), MFX_ERR_NULL_PTR);
  ASSERT_EQ(table->Lock(table->pthis, id, &data), MFX_ERR_NONE);
  // The caller's data starts right after the 32-byte header, so the id and the data pointer are
  // never interchangeable.
  EXPECT_EQ(data, block + 32);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(data[i], 0) << "zeroed";
  EXPECT_EQ(table->Unlock(table->pthis, id), MFX_ERR_NONE);

  // A block whose header lacks the marker.
  alignas(16) mfxU8 corrupt[64] = {'B', 'U', 'F', 'X'};
  // One wrong letter is enough for a refusal. Free has to check too, since this block lives on the
  // stack and must not reach the heap.
  EXPECT_EQ(table->Lock(table->pthis, corrupt, &data), MFX_ERR_INVALID_HANDLE);
  EXPECT_EQ(table->Unlock(table->pthis, corrupt), MFX_ERR_INVALID_HANDLE);
  EXPECT_EQ(table->Free(table->pthis, corrupt), MFX_ERR_INVALID_HANDLE);
  EXPECT_EQ(table->Lock(table->pthis, nullptr, &data), MFX_ERR_INVALID_HANDLE);

  EXPECT_EQ(table->Free(table->pthis, id), MFX_ERR_NONE);
}

// Whether the system offers huge pages to memory that asks for them.
bool HugePagesOffered() {
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(file, modes);
  // The kernel puts the active mode in brackets, as in "always [madvise] never". If the file
  // cannot be read, the line is empty and the answer is no.
  return !modes.empty() && modes.find("[never]") == std::string::npos;
}

// Whether the kernel may back the mapping that holds `p` by huge pages: its
// entry in /proc/self/smaps says "THPeligible: 1".
bool HugePageEligible(const void* p) {
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    unsigned long from = 0, to = 0;
    // Only a range line yields two numbers. A field such as "AnonHugePages:" gives at most one,
    // because its leading A reads as hexadecimal but no dash follows. The flag inside therefore
    // holds until the next mapping begins.
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2)  // a mapping's first line; its fields follow
      inside = at >= from && at < to;
    else if (inside && line.rfind("THPeligible:", 0) == 0)
      return line.find('1') != std::string::npos;
  }
  // Reached when no mapping holds the address or its entry lacks the field.
  return false;
}

// Buffers of a picture's size (a D1 and a 1080p frame) lie on whole 2 MB
// pages advised as huge pages, so that a stream's first picture does not
// fault on every 4 KB of its frame; small buffers stay as they were. Both
// are zeroed to their last byte and usable up to it.
TEST(SysMemBufferAllocator, PictureSizedBuffersLieOnHugePagesZeroedToTheirEnd) {
  struct Case {
    mfxU32 size;
    // Marks the sizes that must be on huge pages. The D1 case is 506880 + 96 = 506976 bytes, well
    // below 2 MB, so even a buffer smaller than one huge page has to qualify.
    bool picture;
  } cases[] = {{100, false}, {12 * 704 * 480 / 8 + 96, true}, {3133536, true}};
  SysMemBufferAllocator buffers;
  for (const Case& c : cases) {
    mfxMemId id = nullptr;
    ASSERT_EQ(buffers.AllocBuffer(c.size, kSys, &id), MFX_ERR_NONE);
    mfxU8* data = nullptr;
    ASSERT_EQ(buffers.LockBuffer(id, &data), MFX_ERR_NONE);
    // Every byte is read before the write below, so the zeroes seen are the allocator's own.
    for (mfxU32 i = 0; i < c.size; ++i) ASSERT_EQ(data[i], 0) << c.size << " byte " << i;
    // Writing the last byte shows that the usable size reaches the full request, with the header
    // not taken out of it.
    data[c.size - 1] = 0xFF;
    if (c.picture) {
      // The id, where the header starts, is what lies on a multiple of 2097152. The data begins 32
      // bytes later.
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(id) % (std::uintptr_t{2} << 20), 0u) << c.size;
      // Alignment is the allocator's own doing and is checked on any system. Eligibility also
      // depends on the kernel's setting, so it is checked only where huge pages are offered.
      if (HugePagesOffered()) {
        EXPECT_TRUE(HugePageEligible(data)) << c.size;
      }
    }
    EXPECT_EQ(buffers.FreeBuffer(id), MFX_ERR_NONE);
  }
}

}  // namespace
}  // namespace tamrix
