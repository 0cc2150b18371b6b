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

inline mfxU8 Clamp(int value) { return static_cast<mfxU8>(value < 0 ? 0 : value > 255 ? 255 : value); }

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
  for (mfxU32 y = 0; y < v.height; ++y) {
    const mfxU8* luma = v.Y(0, y);
    const mfxU8* uv = v.UV(0, y);
    for (mfxU32 x = 0; x < v.width; x += 2, out += 4) {
      const mfxU8 y0 = luma[x], y1 = x + 1 < v.width ? luma[x + 1] : y0;
      if (uyvy) {
        out[0] = uv[x], out[1] = y0, out[2] = uv[x + 1], out[3] = y1;
      } else {
        out[0] = y0, out[1] = uv[x], out[2] = y1, out[3] = uv[x + 1];
      }
    }
  }
}

inline void PutRgb(mfxU8* out, int l, int b, int g, int r) {
  out[0] = Clamp((l + b) >> 16);
  out[1] = Clamp((l + g) >> 16);
  out[2] = Clamp((l + r) >> 16);
}

// 16.16 fixed point: the chroma terms are shared by the two pixels of a
// chroma sample.
void WriteRgb3(const Nv12View& v, mfxU8* out) {
  for (mfxU32 y = 0; y < v.height; ++y) {
    const mfxU8* luma = v.Y(0, y);
    const mfxU8* uv = v.UV(0, y);
    for (mfxU32 x = 0; x < v.width; x += 2, out += 6) {
      const int U = uv[x], V = uv[x + 1];
      const int b = 132252 * U - 18148800, g = -53281 * V - 25625 * U + 8879424, r = 104595 * V - 14608704;
      PutRgb(out, 76284 * luma[x], b, g, r);
      if (x + 1 == v.width) {  // an odd width ends on half a chroma sample
        out += 3;
        break;
      }
      PutRgb(out + 3, 76284 * luma[x + 1], b, g, r);
    }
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
