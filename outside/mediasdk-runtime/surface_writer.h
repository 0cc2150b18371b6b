// Writes a decoded picture into an application's NV12 surface in system
// memory, as a hardware runtime writes its output: into the planes the
// surface already maps, or, when it maps none, through the session's frame
// allocator (Lock before, Unlock after). The whole frame (Info.Width x
// Info.Height) is written: the picture in its top-left corner, zeros around
// a picture smaller than the frame. The surface's crop fields receive the
// visible part of the picture.
//
// Errors: MFX_ERR_INCOMPATIBLE_VIDEO_PARAM when the picture is larger than
// the surface, MFX_ERR_UNSUPPORTED for a picture that is not 8-bit 4:2:0,
// MFX_ERR_NULL_PTR for a surface without planes and no allocator to map
// them, MFX_ERR_LOCK_MEMORY when the allocator cannot lock it.
#pragma once

#include <mfxvideo.h>

struct AVFrame;

namespace mfxsw {

mfxStatus WritePicture(const AVFrame& picture, mfxFrameSurface1* surface, mfxFrameAllocator* allocator);

}  // namespace mfxsw
