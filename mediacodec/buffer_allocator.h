// Buffer allocators: the Media SDK's table of buffer callbacks and the
// system-memory implementation behind it.
//
// A system-memory buffer is one zeroed block: a 32-byte header ("BUFF", the
// data size, the memory type) followed by the data. Its id is the block's
// address; every operation checks the header's marker first, so an id that
// is not a live buffer of this allocator gives MFX_ERR_INVALID_HANDLE
// instead of being used (a freed id may still not be detected). Blocks of a
// picture's size (256 KB and more) begin on a 2 MB boundary and are
// advised to the kernel as huge pages.
//
// Threads: none of its own; the allocator holds no state beyond the blocks.
#pragma once

#include <cstdint>

#include <mfxvideo.h>

namespace tamrix {

// The callback table handed to the Media SDK (pthis is the object itself);
// each callback forwards to the virtual operation of the same role.
class MFXBufferAllocator : public mfxBufferAllocator {
 public:
  MFXBufferAllocator();
  virtual ~MFXBufferAllocator() = default;
  MFXBufferAllocator(const MFXBufferAllocator&) = delete;
  MFXBufferAllocator& operator=(const MFXBufferAllocator&) = delete;

  virtual mfxStatus AllocBuffer(mfxU32 size, mfxU16 type, mfxMemId* id) = 0;
  virtual mfxStatus LockBuffer(mfxMemId id, mfxU8** data) = 0;
  virtual mfxStatus UnlockBuffer(mfxMemId id) = 0;
  virtual mfxStatus FreeBuffer(mfxMemId id) = 0;
};

class SysMemBufferAllocator : public MFXBufferAllocator {
 public:
  // Header in front of the data of every buffer.
  static constexpr std::uint32_t kHeaderSize = 32;

  // -2 without `id`; -3 when `type` lacks MFX_MEMTYPE_SYSTEM_MEMORY; -4 when
  // the memory cannot be had.
  mfxStatus AllocBuffer(mfxU32 size, mfxU16 type, mfxMemId* id) override;
  // The data address; -2 without `data`, -6 for a bad id.
  mfxStatus LockBuffer(mfxMemId id, mfxU8** data) override;
  // -6 for a bad id; nothing else to do for system memory.
  mfxStatus UnlockBuffer(mfxMemId id) override;
  // Frees the block; -6 for a bad id.
  mfxStatus FreeBuffer(mfxMemId id) override;
};

}  // namespace tamrix
