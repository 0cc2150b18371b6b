// Copying the caller's picture (rows packed without gaps) into an NV12
// surface.
#include <cstring>

#include "mediacodec/pipeline_encode.h"

namespace tamrix {

mfxStatus CPipeline_Encode::LoadPicture(const mfxU8* picture, mfxFrameSurface1* surface) const {
  if (!surface || !picture) return MFX_ERR_NULL_PTR;
  const mfxFrameInfo& info = surface->Info;
  const mfxFrameData& data = surface->Data;
  // The crop rectangle counts only when both its sides are nonzero; otherwise the whole surface is
  // filled.
  const mfxU32 w = info.CropW && info.CropH ? info.CropW : info.Width;
  const mfxU32 h = info.CropW && info.CropH ? info.CropH : info.Height;
  const mfxU32 pitch = (mfxU32{data.PitchHigh} << 16) | data.PitchLow;
  mfxU8* luma = data.Y + info.CropY * pitch + info.CropX;
  // Chroma has half the rows but the same bytes per row, as U and V alternate. A crop at (2, 2)
  // therefore starts at chroma row 1, byte 2.
  mfxU8* chroma = data.UV + (info.CropY / 2) * pitch + info.CropX;
  const mfxU8* src = picture;

  switch (m_colourFourCC) {
    case MFX_FOURCC_NV12:
      for (mfxU32 y = 0; y < h; ++y, src += w) std::memcpy(luma + y * pitch, src, w);
      for (mfxU32 y = 0; y < h / 2; ++y, src += w) std::memcpy(chroma + y * pitch, src, w);
      return MFX_ERR_NONE;
    case MFX_FOURCC_YV12: {
      // Widths up to 4097 pass, since 4097 / 2 is 2048; 4098 is refused before anything is
      // written.
      if (w / 2 > 2048) return MFX_ERR_UNSUPPORTED;
      for (mfxU32 y = 0; y < h; ++y, src += w) std::memcpy(luma + y * pitch, src, w);
      const mfxU8* first = src;
      // The second plane follows the first directly: for a 4 x 2 picture, 2 bytes later.
      const mfxU8* second = src + (w / 2) * (h / 2);
      for (mfxU32 y = 0; y < h / 2; ++y)
        for (mfxU32 x = 0; x < w / 2; ++x) {
          chroma[y * pitch + 2 * x] = first[y * (w / 2) + x];
          chroma[y * pitch + 2 * x + 1] = second[y * (w / 2) + x];
        }
      return MFX_ERR_NONE;
    }
    case MFX_FOURCC_YUY2:
    case MFX_FOURCC_UYVY: {
      const bool uyvy = m_colourFourCC == MFX_FOURCC_UYVY;
      // Byte positions within a four-byte group covering two pixels: Y U Y V or U Y V Y.
      const mfxU32 lumaAt = uyvy ? 1 : 0, uAt = uyvy ? 0 : 1, vAt = uyvy ? 2 : 3;
      for (mfxU32 y = 0; y < h; ++y, src += 2 * w) {
        for (mfxU32 x = 0; x < w; ++x) luma[y * pitch + x] = src[2 * x + lumaAt];
        // NV12 keeps one chroma row for two luma rows, so the chroma of odd rows is dropped, not
        // averaged.
        if (y % 2) continue;
        for (mfxU32 x = 0; x + 1 < w; x += 2) {
          chroma[(y / 2) * pitch + x] = src[2 * x + uAt];
          chroma[(y / 2) * pitch + x + 1] = src[2 * x + vAt];
        }
      }
      return MFX_ERR_NONE;
    }
    default:
      return MFX_ERR_UNSUPPORTED;
  }
}

}  // namespace tamrix
