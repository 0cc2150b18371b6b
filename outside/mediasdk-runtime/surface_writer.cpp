#include "surface_writer.h"

#include <cstring>

#include "picture/convert.h"
#include "surface_planes.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace mfxsw {
namespace {

// As a graphics processor writes its NV12 output: at the speed of the
// machine (the shared vector code), not of a plain loop.
void CopyNv12(const AVFrame& picture, mfxFrameData& data) {
  const auto pitch = static_cast<std::ptrdiff_t>(RowPitch(data));
  const picture::Yuv420 source =
      picture::Planar(picture.data[0], picture.linesize[0], picture.data[1], picture.linesize[1], picture.data[2],
                      picture.linesize[2], picture.width, picture.height);
  picture::ToSemiPlanar(source, data.Y, pitch, data.UV, pitch);
}

// The frame around a smaller picture (an MPEG-2 picture of 72 lines in a
// frame of 96, say) is written too, with zeros: the whole frame is the
// decoder's output, whatever memory the surface lies in.
void ClearAround(const AVFrame& picture, const mfxFrameInfo& info, mfxFrameData& data) {
  const std::size_t pitch = RowPitch(data);
  const auto clear = [pitch](mfxU8* plane, std::size_t usedBytes, std::size_t usedRows, std::size_t rowBytes,
                             std::size_t rows) {
    if (usedBytes < rowBytes)
      for (std::size_t r = 0; r < usedRows; ++r) std::memset(plane + r * pitch + usedBytes, 0, rowBytes - usedBytes);
    for (std::size_t r = usedRows; r < rows; ++r) std::memset(plane + r * pitch, 0, rowBytes);
  };
  const auto width = static_cast<std::size_t>(picture.width), height = static_cast<std::size_t>(picture.height);
  clear(data.Y, width, height, info.Width, info.Height);
  clear(data.UV, 2 * ((width + 1) / 2), (height + 1) / 2, 2 * ((info.Width + 1u) / 2), (info.Height + 1u) / 2);
}

}  // namespace

mfxStatus WritePicture(const AVFrame& picture, mfxFrameSurface1* surface, mfxFrameAllocator* allocator) {
  if (picture.format != AV_PIX_FMT_YUV420P && picture.format != AV_PIX_FMT_YUVJ420P) return MFX_ERR_UNSUPPORTED;
  mfxFrameInfo& info = surface->Info;
  if (picture.width > info.Width || picture.height > info.Height) return MFX_ERR_INCOMPATIBLE_VIDEO_PARAM;
  const mfxStatus written = WithMappedPlanes(surface->Data, info, allocator, [&](mfxFrameData& planes) {
    CopyNv12(picture, planes);
    ClearAround(picture, info, planes);
  });
  if (written != MFX_ERR_NONE) return written;
  info.CropX = static_cast<mfxU16>(picture.crop_left);
  info.CropY = static_cast<mfxU16>(picture.crop_top);
  info.CropW = static_cast<mfxU16>(picture.width - picture.crop_left - picture.crop_right);
  info.CropH = static_cast<mfxU16>(picture.height - picture.crop_top - picture.crop_bottom);
  return MFX_ERR_NONE;
}

}  // namespace mfxsw
