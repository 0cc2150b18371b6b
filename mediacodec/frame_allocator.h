// Frame allocators: the Media SDK's table of frame callbacks, the
// bookkeeping shared by frame allocators (BaseFrameAllocator), and the
// system-memory allocator the pipelines use (SysMemFrameAllocator).
//
// Internal frames (requests without MFX_MEMTYPE_EXTERNAL_FRAME) get a new
// response each time, kept in a list until freed. External frames are
// shared by their origin (encoder 0x100, decoder 0x200, VPP input 0x400, VPP
// output 0x800): a second request of the same origin gets the response of
// the first, with a reference count, and the frames go when the last Free
// comes. At most four external responses are held at once.
//
// A system-memory frame is a buffer of the buffer allocator whose data
// begins with a 96-byte frame header ("FRME" and the request's frame
// information); the planes follow it, laid out from the frame width and
// height rounded up to 32: NV12 and YV12 12 bits a pixel, YUY2 16, RGB3 24,
// RGB4 32; other colour formats are refused (MFX_ERR_UNSUPPORTED).
//
// Statuses: 0 done, -2 null pointer, -3 unsupported, -4 no memory or no
// room, -6 unknown frame or response, -8 not initialised.
// Threads: none of its own; one allocator serves one session.
#pragma once

#include <array>
#include <list>
#include <memory>

#include <mfxvideo.h>

#include "mediacodec/buffer_allocator.h"

namespace tamrix {

// Parameters of an allocator's Init; each allocator takes its own kind.
struct mfxAllocatorParams {
  virtual ~mfxAllocatorParams() = default;
};

// Tells a SysMemFrameAllocator to use this buffer allocator (not owned).
struct SysMemAllocatorParams : mfxAllocatorParams {
  MFXBufferAllocator* pBufferAllocator = nullptr;
};

class MFXFrameAllocator : public mfxFrameAllocator {
 public:
  MFXFrameAllocator();
  virtual ~MFXFrameAllocator() = default;
  MFXFrameAllocator(const MFXFrameAllocator&) = delete;
  MFXFrameAllocator& operator=(const MFXFrameAllocator&) = delete;

  virtual mfxStatus Init(mfxAllocatorParams* params) = 0;
  virtual mfxStatus Close() = 0;
  virtual mfxStatus AllocFrames(mfxFrameAllocRequest* request, mfxFrameAllocResponse* response) = 0;
  virtual mfxStatus LockFrame(mfxMemId id, mfxFrameData* data) = 0;
  virtual mfxStatus UnlockFrame(mfxMemId id, mfxFrameData* data) = 0;
  virtual mfxStatus GetFrameHDL(mfxMemId id, mfxHDL* handle) = 0;
  virtual mfxStatus FreeFrames(mfxFrameAllocResponse* response) = 0;
};

class BaseFrameAllocator : public MFXFrameAllocator {
 public:
  static constexpr int kExternalSlots = 4;

  mfxStatus AllocFrames(mfxFrameAllocRequest* request, mfxFrameAllocResponse* response) override;
  // Gives frames back and empties `response`; -6 for a response this
  // allocator does not hold.
  mfxStatus FreeFrames(mfxFrameAllocResponse* response) override;
  // Releases every response still held.
  mfxStatus Close() override;

 protected:
  // Same frame ids (the same array) and number of frames.
  virtual bool IsSameResponse(const mfxFrameAllocResponse* a, const mfxFrameAllocResponse* b) const;
  // -2 without a request; -3 unless the type names an origin (0xF00) and
  // system memory.
  virtual mfxStatus CheckRequestType(const mfxFrameAllocRequest* request) const;
  virtual mfxStatus ReleaseResponse(mfxFrameAllocResponse* response) = 0;
  virtual mfxStatus AllocImpl(mfxFrameAllocRequest* request, mfxFrameAllocResponse* response) = 0;

 private:
  struct ExternalSlot {
    int refCount = 0;
    mfxFrameAllocResponse response{};
    mfxU16 type = 0;  // origin bits of the request
  };
  std::list<mfxFrameAllocResponse> m_responses;
  std::array<ExternalSlot, kExternalSlots> m_externals{};
};

class SysMemFrameAllocator : public BaseFrameAllocator {
 public:
  static constexpr mfxU32 kFrameHeaderSize = 96;

  SysMemFrameAllocator() = default;
  ~SysMemFrameAllocator() override;

  // With parameters they must be SysMemAllocatorParams (else -8) and their
  // buffer allocator is used; without, the allocator makes its own.
  mfxStatus Init(mfxAllocatorParams* params) override;
  mfxStatus Close() override;
  // Maps the planes of a frame into `data` (pointers and pitch); -6 when the
  // id is not a frame, -3 for an unknown colour format.
  mfxStatus LockFrame(mfxMemId id, mfxFrameData* data) override;
  // Clears the plane pointers and the pitch of `data` (when given).
  mfxStatus UnlockFrame(mfxMemId id, mfxFrameData* data) override;
  // System memory has no device handles: -3.
  mfxStatus GetFrameHDL(mfxMemId id, mfxHDL* handle) override;

  // Bytes of one frame's data (frame header included); 0 for an unknown
  // colour format.
  static mfxU32 FrameSize(const mfxFrameInfo& info);

 protected:
  mfxStatus ReleaseResponse(mfxFrameAllocResponse* response) override;
  mfxStatus AllocImpl(mfxFrameAllocRequest* request, mfxFrameAllocResponse* response) override;

 private:
  MFXBufferAllocator* m_bufferAllocator = nullptr;
  std::unique_ptr<MFXBufferAllocator> m_ownedBufferAllocator;
};

}  // namespace tamrix
