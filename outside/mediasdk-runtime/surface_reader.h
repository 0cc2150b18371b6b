// Reads an application's NV12 surface in system memory into a picture for
// the encoder, as a hardware runtime reads its input: from the planes the
// surface already maps, or, when it maps none, through the session's frame
// allocator (Lock before, Unlock after). Only the visible part (the crop
// rectangle) is read.
//
// `picture` is allocated by the caller with the crop size, in
// AV_PIX_FMT_NV12 or AV_PIX_FMT_YUV420P.
//
// Errors: MFX_ERR_INVALID_VIDEO_PARAM when the crop rectangle does not fit
// the picture or the surface, MFX_ERR_UNSUPPORTED for a surface that is not
// NV12, MFX_ERR_NULL_PTR for a surface without planes and no allocator to
// map them, MFX_ERR_LOCK_MEMORY when the allocator cannot lock it.
#pragma once

#include <mfxvideo.h>

struct AVFrame;

namespace mfxsw {

mfxStatus ReadPicture(const mfxFrameSurface1& surface, mfxFrameAllocator* allocator, AVFrame* picture);

}  // namespace mfxsw
