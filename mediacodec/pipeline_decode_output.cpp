// Writing a decoded NV12 surface into the caller's buffer, rows packed
// without gaps, in the colour layout the caller asked for, through the
// shared picture conversions (picture/convert.h).
#include <cstddef>

#include "mediacodec/pipeline_decode.h"
#include "picture/convert.h"

namespace tamrix {
namespace {

// The surface as one NV12 frame of its frame size, from its first row and
// column: the caller lays out and is told the frame size, so
// the crop does not move the picture.
struct Frame {
  picture::Yuv420 planes;
  std::size_t width, height, chromaWidth, chromaHeight;
};

Frame FrameOf(const mfxFrameSurface1& surface) {
  const mfxFrameInfo& info = surface.Info;
  const mfxFrameData& data = surface.Data;
  const std::ptrdiff_t pitch = (std::ptrdiff_t{data.PitchHigh} << 16) | data.PitchLow;
  Frame f{picture::SemiPlanar(data.Y, pitch, data.UV, pitch, info.Width, info.Height), info.Width, info.Height,
          (std::size_t{info.Width} + 1) / 2, (std::size_t{info.Height} + 1) / 2};
  return f;
}

// NV12 is the surface's own layout: a plane whose pitch is the width goes
// over in one copy, another row by row; a surface whose planes are the
// caller's buffer (lent to the decoder) already holds the picture there.
void WriteNv12(const Frame& f, mfxU8* out) {
  const auto row = static_cast<std::ptrdiff_t>(f.width);
  const auto chromaRow = static_cast<std::ptrdiff_t>(2 * f.chromaWidth);
  if (f.planes.y == out && f.planes.yStride == row && f.planes.u == out + f.width * f.height &&
      f.planes.uStride == chromaRow)
    return;
  picture::ToSemiPlanar(f.planes, out, row, out + f.width * f.height, chromaRow);
}

// U before V: the order callers of "YV12" read.
void WriteYv12(const Frame& f, mfxU8* out) {
  mfxU8* u = out + f.width * f.height;
  mfxU8* v = u + f.chromaWidth * f.chromaHeight;
  const auto chromaRow = static_cast<std::ptrdiff_t>(f.chromaWidth);
  picture::ToPlanar(f.planes, out, static_cast<std::ptrdiff_t>(f.width), u, chromaRow, v, chromaRow);
}

}  // namespace

mfxStatus CPipeline_Decode::WriteOutputPicture(const mfxFrameSurface1* surface, const DecodeChunkArgs& args) const {
  if (!surface || !surface->Data.Y || !surface->Data.UV || !args.output) return MFX_ERR_NULL_PTR;
  const Frame f = FrameOf(*surface);
  const auto row = static_cast<std::ptrdiff_t>(f.width);
  mfxU8* out = args.output;
  mfxU32 colourType = 3;
  switch (m_outputColour) {
    case MFX_FOURCC_NV12: WriteNv12(f, out); break;
    case MFX_FOURCC_YV12: WriteYv12(f, out), colourType = 2; break;
    case MFX_FOURCC_YUY2: picture::ToYuy2(f.planes, out, 2 * row), colourType = 1; break;
    case MFX_FOURCC_UYVY: picture::ToUyvy(f.planes, out, 2 * row), colourType = 0; break;
    case MFX_FOURCC_RGB3:
      picture::ToBgr24(f.planes, picture::RgbFormula::kSixteenBitFraction, out, 3 * row), colourType = 5;
      break;
    default: return MFX_ERR_UNSUPPORTED;
  }
  // The frame size: the size the picture was laid out at,
  // so the caller's plane offsets (width x height of luma, then chroma) hold.
  // A 1080-line AVC stream is decoded into a frame of 1088 lines, all 1088
  // written.
  if (args.outWidth) *args.outWidth = static_cast<mfxU16>(f.width);
  if (args.outHeight) *args.outHeight = static_cast<mfxU16>(f.height);
  if (args.outColourType) *args.outColourType = colourType;
  return MFX_ERR_NONE;
}

}  // namespace tamrix
