/*
 * Supplies Media SDK with frames in system memory. The runtime calls through a table of C function
 * pointers, which MFXFrameAllocator forwards to virtual methods. BaseFrameAllocator keeps the
 * books: an internal request gets a response of its own, while external requests of the same
 * origin share one counted slot. SysMemFrameAllocator makes each frame as one buffer with a header
 * in front, and works out the plane pointers from that header when the frame is locked. Init has
 * to come before the first allocation, and Close gives every frame back before it lets go of the
 * buffer allocator.
 */
#include "mediacodec/frame_allocator.h"

#include <cstring>
#include <new>

namespace tamrix {
namespace {

// The bits of a request type that say which component is asking. A request needs at least one of
// them, and external slots are matched by them.
constexpr mfxU16 kOriginBits = 0x0F00;

MFXFrameAllocator* FrameSelf(mfxHDL pthis) { return static_cast<MFXFrameAllocator*>(pthis); }

}  // namespace

MFXFrameAllocator::MFXFrameAllocator() : mfxFrameAllocator{} {
  // The runtime hands this address back on each call, so the object has to stay where it is for as
  // long as a session uses the table.
  pthis = this;
  // Lambdas without captures convert to plain function pointers, which is what the C table needs;
  // the object arrives as the first argument instead.
  Alloc = [](mfxHDL p, mfxFrameAllocRequest* request, mfxFrameAllocResponse* response) {
    return p ? FrameSelf(p)->AllocFrames(request, response) : MFX_ERR_NULL_PTR;
  };
  Lock = [](mfxHDL p, mfxMemId id, mfxFrameData* data) { return p ? FrameSelf(p)->LockFrame(id, data) : MFX_ERR_NULL_PTR; };
  Unlock = [](mfxHDL p, mfxMemId id, mfxFrameData* data) {
    return p ? FrameSelf(p)->UnlockFrame(id, data) : MFX_ERR_NULL_PTR;
  };
  GetHDL = [](mfxHDL p, mfxMemId id, mfxHDL* handle) {
    return p ? FrameSelf(p)->GetFrameHDL(id, handle) : MFX_ERR_NULL_PTR;
  };
  Free = [](mfxHDL p, mfxFrameAllocResponse* response) { return p ? FrameSelf(p)->FreeFrames(response) : MFX_ERR_NULL_PTR; };
}

// ---- BaseFrameAllocator ----

// Responses handed out share their frame-id array, so the same array means
// the same first frame id; the caller's array is never read, since a stale
// response may point at an array already freed.
bool BaseFrameAllocator::IsSameResponse(const mfxFrameAllocResponse* a, const mfxFrameAllocResponse* b) const {
  // An emptied response has a null array and so matches nothing, which is how a second free comes
  // to be refused.
  if (!a || !b || !a->mids || !b->mids) return false;
  return a->mids == b->mids && a->NumFrameActual == b->NumFrameActual;
}

mfxStatus BaseFrameAllocator::CheckRequestType(const mfxFrameAllocRequest* request) const {
  if (!request) return MFX_ERR_NULL_PTR;
  // Both are needed: a known origin, and system memory, the only kind handed out here.
  if ((request->Type & kOriginBits) && (request->Type & MFX_MEMTYPE_SYSTEM_MEMORY)) return MFX_ERR_NONE;
  return MFX_ERR_UNSUPPORTED;
}

mfxStatus BaseFrameAllocator::AllocFrames(mfxFrameAllocRequest* request, mfxFrameAllocResponse* response) {
  if (!request || !response || request->NumFrameSuggested == 0) return MFX_ERR_MEMORY_ALLOC;
  if (CheckRequestType(request) != MFX_ERR_NONE) return MFX_ERR_UNSUPPORTED;

  if (!(request->Type & MFX_MEMTYPE_EXTERNAL_FRAME)) {
    // The entry is added first and filled in place, then removed again if the allocation fails.
    // The caller's response is written only on success.
    m_responses.emplace_back();
    const mfxStatus status = AllocImpl(request, &m_responses.back());
    if (status != MFX_ERR_NONE) {
      m_responses.pop_back();
      return status;
    }
    *response = m_responses.back();
    return MFX_ERR_NONE;
  }

  const mfxU16 origin = request->Type & kOriginBits;
  for (ExternalSlot& slot : m_externals) {
    if (slot.refCount > 0 && slot.type == origin) {
      // Sharing looks at the minimum only. With 8 frames in the slot, a request for at least 5
      // gets the same 8 and raises the count; one for at least 10 fails, since a slot in use isn't
      // enlarged.
      if (slot.response.NumFrameActual < request->NumFrameMin) return MFX_ERR_MEMORY_ALLOC;
      ++slot.refCount;
      *response = slot.response;
      return MFX_ERR_NONE;
    }
  }
  for (ExternalSlot& slot : m_externals) {
    if (slot.refCount != 0) continue;
    const mfxStatus status = AllocImpl(request, response);
    if (status != MFX_ERR_NONE) return status;
    // The slot is filled only after the allocation has worked, so a failure leaves it free for the
    // next request.
    slot.response = *response;
    slot.type = origin;
    slot.refCount = 1;
    return MFX_ERR_NONE;
  }
  // Reached when every slot is taken by another origin.
  return MFX_ERR_MEMORY_ALLOC;
}

// The caller's response is emptied once given back, so freeing it again is
// refused instead of reaching frames that are gone.
mfxStatus BaseFrameAllocator::FreeFrames(mfxFrameAllocResponse* response) {
  if (!response) return MFX_ERR_INVALID_HANDLE;
  for (ExternalSlot& slot : m_externals) {
    if (slot.refCount > 0 && IsSameResponse(&slot.response, response)) {
      response->mids = nullptr;
      response->NumFrameActual = 0;
      // Frames shared by two requests survive the first free, 2 to 1, and go with the second.
      if (--slot.refCount > 0) return MFX_ERR_NONE;
      const mfxStatus status = ReleaseResponse(&slot.response);
      // Cleared whatever the release returned, so the slot can be used again.
      slot = {};
      return status;
    }
  }
  for (auto it = m_responses.begin(); it != m_responses.end(); ++it) {
    if (IsSameResponse(&*it, response)) {
      response->mids = nullptr;
      response->NumFrameActual = 0;
      const mfxStatus status = ReleaseResponse(&*it);
      m_responses.erase(it);
      return status;
    }
  }
  return MFX_ERR_INVALID_HANDLE;
}

mfxStatus BaseFrameAllocator::Close() {
  for (ExternalSlot& slot : m_externals) {
    // Releases once whatever the count is, so responses still held by callers go stale here.
    if (slot.refCount > 0) ReleaseResponse(&slot.response);
    slot = {};
  }
  for (mfxFrameAllocResponse& response : m_responses) ReleaseResponse(&response);
  m_responses.clear();
  return MFX_ERR_NONE;
}

// ---- SysMemFrameAllocator ----

namespace {

struct FrameHeader {
  char marker[4];  // "FRME"
  mfxFrameInfo info;
};
// The planes start at kFrameHeaderSize, so a larger header would be overwritten by pixels.
static_assert(sizeof(FrameHeader) <= SysMemFrameAllocator::kFrameHeaderSize);

constexpr char kFrameMarker[4] = {'F', 'R', 'M', 'E'};

// Rounds up to a multiple of 32: 96 stays 96, 100 becomes 128.
mfxU32 Align32(mfxU32 value) { return (value + 31) & ~mfxU32{31}; }

}  // namespace

// Bytes for one frame with its header, or 0 for a format not handled. For NV12 at 1920 x 1080 the
// height becomes 1088, so the pixels take 1920 * 1088 * 12 / 8 = 3133440 bytes.
mfxU32 SysMemFrameAllocator::FrameSize(const mfxFrameInfo& info) {
  const mfxU32 pixels = Align32(info.Width) * Align32(info.Height);
  switch (info.FourCC) {
    case MFX_FOURCC_NV12:
    case MFX_FOURCC_YV12: return pixels * 12 / 8 + kFrameHeaderSize;
    case MFX_FOURCC_YUY2: return pixels * 2 + kFrameHeaderSize;
    case MFX_FOURCC_RGB3: return pixels * 3 + kFrameHeaderSize;
    case MFX_FOURCC_RGB4: return pixels * 4 + kFrameHeaderSize;
    default: return 0;
  }
}

// Has to happen in this class: once the base destructor runs, this class's ReleaseResponse can no
// longer be reached.
SysMemFrameAllocator::~SysMemFrameAllocator() { Close(); }

mfxStatus SysMemFrameAllocator::Init(mfxAllocatorParams* params) {
  if (params) {
    auto* sysMem = dynamic_cast<SysMemAllocatorParams*>(params);
    if (!sysMem) return MFX_ERR_NOT_INITIALIZED;
    // A buffer allocator passed in is borrowed: it stays the caller's and has to live until Close.
    m_bufferAllocator = sysMem->pBufferAllocator;
    m_ownedBufferAllocator.reset();
    return MFX_ERR_NONE;
  }
  m_ownedBufferAllocator.reset(new (std::nothrow) SysMemBufferAllocator);
  if (!m_ownedBufferAllocator) return MFX_ERR_MEMORY_ALLOC;
  m_bufferAllocator = m_ownedBufferAllocator.get();
  return MFX_ERR_NONE;
}

// The responses are released while the buffer allocator that holds their
// frames still exists.
mfxStatus SysMemFrameAllocator::Close() {
  const mfxStatus status = BaseFrameAllocator::Close();
  m_ownedBufferAllocator.reset();
  m_bufferAllocator = nullptr;
  return status;
}

mfxStatus SysMemFrameAllocator::LockFrame(mfxMemId id, mfxFrameData* data) {
  if (!data) return MFX_ERR_NULL_PTR;
  if (!m_bufferAllocator) return MFX_ERR_NOT_INITIALIZED;
  mfxU8* bytes = nullptr;
  mfxStatus status = m_bufferAllocator->LockBuffer(id, &bytes);
  if (status != MFX_ERR_NONE) return status;
  const auto* header = reinterpret_cast<const FrameHeader*>(bytes);
  // The marker shows that the buffer was made by AllocImpl, so the size and format behind it can
  // be believed. Both refusals after the lock unlock again; success leaves the buffer locked until
  // UnlockFrame.
  if (std::memcmp(header->marker, kFrameMarker, sizeof kFrameMarker) != 0) {
    m_bufferAllocator->UnlockBuffer(id);
    return MFX_ERR_INVALID_HANDLE;
  }
  const mfxU32 w = Align32(header->info.Width);
  const mfxU32 h = Align32(header->info.Height);
  mfxU8* planes = bytes + kFrameHeaderSize;
  mfxU32 pitch = 0;
  switch (header->info.FourCC) {
    case MFX_FOURCC_NV12:
      data->Y = planes;
      data->UV = planes + w * h;
      data->V = nullptr;
      pitch = w;
      break;
    case MFX_FOURCC_YV12:
      data->Y = planes;
      // V comes before U in YV12. At 96 x 64, V starts at byte 6144 and U at 6144 + 48 * 32 =
      // 7680.
      data->V = planes + w * h;
      data->U = data->V + (w / 2) * (h / 2);
      pitch = w;
      break;
    case MFX_FOURCC_YUY2:
      data->Y = planes;
      // YUY2 packs two pixels as Y U Y V, so the three pointers run through the same bytes.
      data->U = planes + 1;
      data->V = planes + 3;
      pitch = 2 * w;
      break;
    case MFX_FOURCC_RGB4:
      data->A = planes + 3;
      [[fallthrough]];  // behind the same B G R bytes
    case MFX_FOURCC_RGB3:
      data->B = planes;
      data->G = planes + 1;
      data->R = planes + 2;
      pitch = (header->info.FourCC == MFX_FOURCC_RGB4 ? 4 : 3) * w;
      break;
    default:
      m_bufferAllocator->UnlockBuffer(id);
      return MFX_ERR_UNSUPPORTED;
  }
  // The pitch is split over two 16-bit fields: RGB4 at a width of 16384 has a pitch of 65536,
  // stored as high 1 and low 0.
  data->PitchHigh = static_cast<mfxU16>(pitch >> 16);
  data->PitchLow = static_cast<mfxU16>(pitch & 0xFFFF);
  return MFX_ERR_NONE;
}

mfxStatus SysMemFrameAllocator::UnlockFrame(mfxMemId id, mfxFrameData* data) {
  if (!m_bufferAllocator) return MFX_ERR_NOT_INITIALIZED;
  const mfxStatus status = m_bufferAllocator->UnlockBuffer(id);
  if (status != MFX_ERR_NONE) return status;
  if (data) {
    data->PitchHigh = 0;
    data->PitchLow = 0;
    data->Y = nullptr;
    data->U = nullptr;
    data->V = nullptr;
    data->A = nullptr;
  }
  return MFX_ERR_NONE;
}

mfxStatus SysMemFrameAllocator::GetFrameHDL(mfxMemId, mfxHDL*) { return MFX_ERR_UNSUPPORTED; }

mfxStatus SysMemFrameAllocator::ReleaseResponse(mfxFrameAllocResponse* response) {
  if (!response) return MFX_ERR_NULL_PTR;
  mfxStatus status = MFX_ERR_NONE;
  if (response->mids) {
    if (!m_bufferAllocator) return MFX_ERR_NOT_INITIALIZED;
    for (mfxU16 i = 0; i < response->NumFrameActual; ++i) {
      if (!response->mids[i]) continue;
      status = m_bufferAllocator->FreeBuffer(response->mids[i]);
      if (status != MFX_ERR_NONE) break;
    }
  }
  // Every copy of the response shares this array, so their pointers dangle from here on.
  delete[] response->mids;
  response->mids = nullptr;
  response->NumFrameActual = 0;
  return status;
}

mfxStatus SysMemFrameAllocator::AllocImpl(mfxFrameAllocRequest* request, mfxFrameAllocResponse* response) {
  if (!m_bufferAllocator) return MFX_ERR_NOT_INITIALIZED;
  const mfxU32 size = FrameSize(request->Info);
  if (size == 0) return MFX_ERR_UNSUPPORTED;
  // The parentheses zero the ids, so entries never filled stay null and are skipped on release.
  auto* mids = new (std::nothrow) mfxMemId[request->NumFrameSuggested]();
  if (!mids) return MFX_ERR_MEMORY_ALLOC;

  mfxU16 made = 0;
  for (; made < request->NumFrameSuggested; ++made) {
    if (m_bufferAllocator->AllocBuffer(size, request->Type, &mids[made]) != MFX_ERR_NONE) break;
    mfxU8* bytes = nullptr;
    if (m_bufferAllocator->LockBuffer(mids[made], &bytes) != MFX_ERR_NONE) {
      m_bufferAllocator->FreeBuffer(mids[made]);
      break;
    }
    auto* header = reinterpret_cast<FrameHeader*>(bytes);
    std::memcpy(header->marker, kFrameMarker, sizeof kFrameMarker);
    // LockFrame has only the id to go by, so it reads the frame's size and format from here.
    header->info = request->Info;
    m_bufferAllocator->UnlockBuffer(mids[made]);
  }
  // Fewer frames than suggested are enough if the minimum is met: with 10 suggested and 4
  // required, 6 made is a success and 3 a failure.
  if (made < request->NumFrameMin) {
    // Too few: give back what was made rather than leak it.
    for (mfxU16 i = 0; i < made; ++i) m_bufferAllocator->FreeBuffer(mids[i]);
    delete[] mids;
    return MFX_ERR_MEMORY_ALLOC;
  }
  response->mids = mids;
  response->NumFrameActual = made;
  return MFX_ERR_NONE;
}

}  // namespace tamrix
