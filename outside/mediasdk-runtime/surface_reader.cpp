/*
 * Copies the visible part of an application's NV12 surface into a libavcodec frame, as NV12 or as
 * separate U and V planes, whichever the frame's format asks for. The crop is checked first, then
 * the copy runs while WithMappedPlanes keeps the planes mapped.
 */
#include "surface_reader.h"

#include "surface_planes.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace mfxsw {
namespace {

void CopyPlanes(const mfxFrameInfo& info, const mfxFrameData& data, size_t pitch, AVFrame* picture) {
  const int width = picture->width, height = picture->height;
  const mfxU8* luma = data.Y + info.CropY * pitch + info.CropX;
  // A U/V pair covers two pixels, so an odd CropX goes down to the pair's first byte: 5 becomes 4.
  const mfxU8* chroma = data.UV + (info.CropY / 2) * pitch + (info.CropX & ~1u);
  for (int y = 0; y < height; ++y)
    std::memcpy(picture->data[0] + y * picture->linesize[0], luma + y * pitch, static_cast<size_t>(width));
  // Rounded up, so an odd last row or column keeps its chroma.
  const int chromaRows = (height + 1) / 2, chromaPairs = (width + 1) / 2;
  if (picture->format == AV_PIX_FMT_NV12) {
    for (int y = 0; y < chromaRows; ++y)
      std::memcpy(picture->data[1] + y * picture->linesize[1], chroma + y * pitch, 2 * static_cast<size_t>(chromaPairs));
    return;
  }
  for (int y = 0; y < chromaRows; ++y) {
    const mfxU8* uv = chroma + y * pitch;
    mfxU8* u = picture->data[1] + y * picture->linesize[1];
    mfxU8* v = picture->data[2] + y * picture->linesize[2];
    for (int x = 0; x < chromaPairs; ++x) u[x] = uv[2 * x], v[x] = uv[2 * x + 1];
  }
}

}  // namespace

mfxStatus ReadPicture(const mfxFrameSurface1& surface, mfxFrameAllocator* allocator, AVFrame* picture) {
  const mfxFrameInfo& info = surface.Info;
  if (info.FourCC != MFX_FOURCC_NV12) return MFX_ERR_UNSUPPORTED;
  // The crop must match the frame exactly, since the copy takes its size from the frame.
  if (info.CropW != picture->width || info.CropH != picture->height || info.CropX + info.CropW > info.Width ||
      info.CropY + info.CropH > info.Height)
    return MFX_ERR_INVALID_VIDEO_PARAM;
  mfxFrameData data = surface.Data;  // the application's mapping stays as it was
  return WithMappedPlanes(data, info, allocator,
                          [&](const mfxFrameData& planes) { CopyPlanes(info, planes, RowPitch(planes), picture); });
}

}  // namespace mfxsw
