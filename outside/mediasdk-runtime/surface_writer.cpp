#include "surface_writer.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace mfxsw {
namespace {

void CopyNv12(const AVFrame& picture, mfxFrameData& data) {
  const size_t pitch = (size_t{data.PitchHigh} << 16) | data.PitchLow;
  const int width = picture.width, height = picture.height;
  for (int y = 0; y < height; ++y)
    std::memcpy(data.Y + y * pitch, picture.data[0] + y * picture.linesize[0], static_cast<size_t>(width));
  for (int y = 0; y < (height + 1) / 2; ++y) {
    const mfxU8* u = picture.data[1] + y * picture.linesize[1];
    const mfxU8* v = picture.data[2] + y * picture.linesize[2];
    mfxU8* uv = data.UV + y * pitch;
    for (int x = 0; x < (width + 1) / 2; ++x) uv[2 * x] = u[x], uv[2 * x + 1] = v[x];
  }
}

}  // namespace

mfxStatus WritePicture(const AVFrame& picture, mfxFrameSurface1* surface, mfxFrameAllocator* allocator) {
  if (picture.format != AV_PIX_FMT_YUV420P && picture.format != AV_PIX_FMT_YUVJ420P) return MFX_ERR_UNSUPPORTED;
  mfxFrameInfo& info = surface->Info;
  if (picture.width > info.Width || picture.height > info.Height) return MFX_ERR_INCOMPATIBLE_VIDEO_PARAM;
  mfxFrameData& data = surface->Data;
  const bool mapped = data.Y && data.UV;
  if (!mapped) {
    if (!allocator || !allocator->Lock || !data.MemId) return MFX_ERR_NULL_PTR;
    if (allocator->Lock(allocator->pthis, data.MemId, &data) != MFX_ERR_NONE || !data.Y || !data.UV)
      return MFX_ERR_LOCK_MEMORY;
  }
  const size_t pitch = (size_t{data.PitchHigh} << 16) | data.PitchLow;
  const bool fits = pitch >= static_cast<size_t>(picture.width);
  if (fits) CopyNv12(picture, data);
  if (!mapped && allocator->Unlock) allocator->Unlock(allocator->pthis, data.MemId, &data);
  if (!fits) return MFX_ERR_UNDEFINED_BEHAVIOR;
  info.CropX = static_cast<mfxU16>(picture.crop_left);
  info.CropY = static_cast<mfxU16>(picture.crop_top);
  info.CropW = static_cast<mfxU16>(picture.width - picture.crop_left - picture.crop_right);
  info.CropH = static_cast<mfxU16>(picture.height - picture.crop_top - picture.crop_bottom);
  return MFX_ERR_NONE;
}

}  // namespace mfxsw
