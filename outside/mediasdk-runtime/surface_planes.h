// The planes of an application's NV12 surface in system memory, reached as
// a hardware runtime reaches them: the ones the surface already maps, or,
// when it maps none, through the session's frame allocator (Lock before,
// Unlock after).
#pragma once

#include <mfxvideo.h>

#include <cstddef>

namespace mfxsw {

// The distance between two rows of a plane.
inline std::size_t RowPitch(const mfxFrameData& data) { return (std::size_t{data.PitchHigh} << 16) | data.PitchLow; }

// Runs `use(data)` with `data`'s planes mapped. MFX_ERR_NULL_PTR for a
// surface without planes and no allocator to map them, MFX_ERR_LOCK_MEMORY
// when the allocator cannot lock it, MFX_ERR_UNDEFINED_BEHAVIOR (and `use`
// does not run) when a row is narrower than the frame.
template <class Use>
mfxStatus WithMappedPlanes(mfxFrameData& data, const mfxFrameInfo& info, mfxFrameAllocator* allocator, Use use) {
  const bool mapped = data.Y && data.UV;
  if (!mapped) {
    if (!allocator || !allocator->Lock || !data.MemId) return MFX_ERR_NULL_PTR;
    if (allocator->Lock(allocator->pthis, data.MemId, &data) != MFX_ERR_NONE || !data.Y || !data.UV)
      return MFX_ERR_LOCK_MEMORY;
  }
  const bool fits = RowPitch(data) >= std::size_t{info.Width};
  if (fits) use(data);
  if (!mapped && allocator->Unlock) allocator->Unlock(allocator->pthis, data.MemId, &data);
  return fits ? MFX_ERR_NONE : MFX_ERR_UNDEFINED_BEHAVIOR;
}

}  // namespace mfxsw
