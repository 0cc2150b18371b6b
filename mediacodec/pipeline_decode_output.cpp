// Writing a decoded NV12 surface into the caller's buffer, rows packed
// without gaps, in the colour layout the caller asked for.
#include <algorithm>
#include <cstring>

#include "mediacodec/pipeline_decode.h"

namespace tamrix {
namespace {

struct Nv12View {
  const mfxU8* luma;  // row 0 of the crop
  const mfxU8* chroma;
  mfxU32 pitch;
  mfxU32 width, height;
  const mfxU8* Y(mfxU32 x, mfxU32 y) const { return luma + y * pitch + x; }
  const mfxU8* UV(mfxU32 x, mfxU32 y) const { return chroma + (y / 2) * pitch + (x & ~1u); }
};

mfxU8 Clamp(int value) { return static_cast<mfxU8>(std::clamp(value, 0, 255)); }

void WriteNv12(const Nv12View& v, mfxU8* out) {
  for (mfxU32 y = 0; y < v.height; ++y, out += v.width) std::memcpy(out, v.Y(0, y), v.width);
  for (mfxU32 y = 0; y < v.height / 2; ++y, out += v.width) std::memcpy(out, v.UV(0, 2 * y), v.width);
}

void WriteYv12(const Nv12View& v, mfxU8* out) {
  for (mfxU32 y = 0; y < v.height; ++y, out += v.width) std::memcpy(out, v.Y(0, y), v.width);
  for (int plane = 0; plane < 2; ++plane)  // U (even bytes), then V (odd bytes)
    for (mfxU32 y = 0; y < v.height / 2; ++y)
      for (mfxU32 x = 0; x < v.width / 2; ++x) *out++ = v.UV(2 * x, 2 * y)[plane];
}

void WritePacked(const Nv12View& v, mfxU8* out, bool uyvy) {
  for (mfxU32 y = 0; y < v.height; ++y)
    for (mfxU32 x = 0; x < v.width; x += 2) {
      const mfxU8* yy = v.Y(x, y);
      const mfxU8* uv = v.UV(x, y);
      const mfxU8 y1 = x + 1 < v.width ? yy[1] : yy[0];
      if (uyvy) {
        *out++ = uv[0], *out++ = yy[0], *out++ = uv[1], *out++ = y1;
      } else {
        *out++ = yy[0], *out++ = uv[0], *out++ = y1, *out++ = uv[1];
      }
    }
}

void WriteRgb3(const Nv12View& v, mfxU8* out) {
  for (mfxU32 y = 0; y < v.height; ++y)
    for (mfxU32 x = 0; x < v.width; ++x) {
      const int Y = *v.Y(x, y), U = v.UV(x, y)[0], V = v.UV(x, y)[1];
      *out++ = Clamp((76284 * Y + 132252 * U - 18148800) >> 16);
      *out++ = Clamp((76284 * Y - 53281 * V - 25625 * U + 8879424) >> 16);
      *out++ = Clamp((76284 * Y + 104595 * V - 14608704) >> 16);
    }
}

}  // namespace

mfxStatus CPipeline_Decode::WriteOutputPicture(const mfxFrameSurface1* surface, const DecodeChunkArgs& args) const {
  if (!surface || !args.output) return MFX_ERR_NULL_PTR;
  const mfxFrameInfo& info = surface->Info;
  const mfxFrameData& data = surface->Data;
  const mfxU32 pitch = (mfxU32{data.PitchHigh} << 16) | data.PitchLow;
  Nv12View view{data.Y + info.CropY * pitch + info.CropX, data.UV + (info.CropY / 2) * pitch + info.CropX, pitch,
                info.CropW, info.CropH};
  mfxU32 colourType = 3;
  switch (m_outputColour) {
    case MFX_FOURCC_NV12: WriteNv12(view, args.output); break;
    case MFX_FOURCC_YV12: WriteYv12(view, args.output), colourType = 2; break;
    case MFX_FOURCC_YUY2: WritePacked(view, args.output, false), colourType = 1; break;
    case MFX_FOURCC_UYVY: WritePacked(view, args.output, true), colourType = 0; break;
    case MFX_FOURCC_RGB3: WriteRgb3(view, args.output), colourType = 5; break;
    default: return MFX_ERR_UNSUPPORTED;
  }
  // The size of the picture written, so that the caller reads its rows and
  // planes where they are: a 1080-line stream is decoded into a frame of
  // 1088 lines, and reporting those would shift the caller's chroma.
  if (args.outWidth) *args.outWidth = info.CropW;
  if (args.outHeight) *args.outHeight = info.CropH;
  if (args.outColourType) *args.outColourType = colourType;
  return MFX_ERR_NONE;
}

}  // namespace tamrix
