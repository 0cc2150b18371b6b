#include "mediacodec/buffer_allocator.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace tamrix {
namespace {

struct BufferHeader {
  char marker[4];  // "BUFF"
  std::uint32_t size;
  std::uint16_t type;
  std::uint8_t padding[22];
};
static_assert(sizeof(BufferHeader) == SysMemBufferAllocator::kHeaderSize);

constexpr char kMarker[4] = {'B', 'U', 'F', 'F'};

// Pictures are blocks of half a megabyte (D1) to megabytes that a pipeline
// makes when a stream starts, and the first touch of each 4 KB page costs a
// page fault: on a virtual machine tens of microseconds each, tens of
// milliseconds for the 765 pages of a 1080p frame, all spent on the first
// picture of every stream. Blocks of kLargeBlock and more therefore take
// whole 2 MB pages the kernel may back by huge pages (one fault each, and
// fewer translation misses on every pass over the picture); where it does
// not, the block works alike.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLargeBlock = std::size_t{256} << 10;

void* ZeroedBlock(std::size_t bytes) {
  if (bytes < kLargeBlock) return std::calloc(1, bytes);
  const std::size_t whole = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  void* block = std::aligned_alloc(kHugePage, whole);
  if (!block) return nullptr;
  madvise(block, whole, MADV_HUGEPAGE);  // only advice: refused, the block stays as it is
  std::memset(block, 0, bytes);
  return block;
}

BufferHeader* ValidHeader(mfxMemId id) {
  auto* header = static_cast<BufferHeader*>(id);
  if (!header || std::memcmp(header->marker, kMarker, sizeof kMarker) != 0) return nullptr;
  return header;
}

MFXBufferAllocator* Self(mfxHDL pthis) { return static_cast<MFXBufferAllocator*>(pthis); }

}  // namespace

MFXBufferAllocator::MFXBufferAllocator() : mfxBufferAllocator{} {
  pthis = this;
  Alloc = [](mfxHDL p, mfxU32 size, mfxU16 type, mfxMemId* id) {
    return p ? Self(p)->AllocBuffer(size, type, id) : MFX_ERR_NULL_PTR;
  };
  Lock = [](mfxHDL p, mfxMemId id, mfxU8** data) { return p ? Self(p)->LockBuffer(id, data) : MFX_ERR_NULL_PTR; };
  Unlock = [](mfxHDL p, mfxMemId id) { return p ? Self(p)->UnlockBuffer(id) : MFX_ERR_NULL_PTR; };
  Free = [](mfxHDL p, mfxMemId id) { return p ? Self(p)->FreeBuffer(id) : MFX_ERR_NULL_PTR; };
}

mfxStatus SysMemBufferAllocator::AllocBuffer(mfxU32 size, mfxU16 type, mfxMemId* id) {
  if (!id) return MFX_ERR_NULL_PTR;
  if (!(type & MFX_MEMTYPE_SYSTEM_MEMORY)) return MFX_ERR_UNSUPPORTED;
  void* block = ZeroedBlock(std::size_t{size} + kHeaderSize);
  if (!block) return MFX_ERR_MEMORY_ALLOC;
  auto* header = static_cast<BufferHeader*>(block);
  std::memcpy(header->marker, kMarker, sizeof kMarker);
  header->size = size;
  header->type = type;
  *id = block;
  return MFX_ERR_NONE;
}

mfxStatus SysMemBufferAllocator::LockBuffer(mfxMemId id, mfxU8** data) {
  if (!data) return MFX_ERR_NULL_PTR;
  BufferHeader* header = ValidHeader(id);
  if (!header) return MFX_ERR_INVALID_HANDLE;
  *data = reinterpret_cast<mfxU8*>(header) + kHeaderSize;
  return MFX_ERR_NONE;
}

mfxStatus SysMemBufferAllocator::UnlockBuffer(mfxMemId id) {
  return ValidHeader(id) ? MFX_ERR_NONE : MFX_ERR_INVALID_HANDLE;
}

mfxStatus SysMemBufferAllocator::FreeBuffer(mfxMemId id) {
  BufferHeader* header = ValidHeader(id);
  if (!header) return MFX_ERR_INVALID_HANDLE;
  std::memset(header->marker, 0, sizeof header->marker);  // a later use of the id is caught while the memory lasts
  std::free(header);
  return MFX_ERR_NONE;
}

}  // namespace tamrix
