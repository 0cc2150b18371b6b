// Conversions of 8-bit 4:2:0 pictures, shared by Velbin (h264dec/), Tamrix
// (mediacodec/), the software Media SDK runtime (outside/mediasdk-runtime/)
// and the setup program's camera preview (setup/camera/): one set of
// kernels, in plain C++ (the reference), SSE2 (every x86-64 processor), AVX2
// and AVX-512 (chosen at run time by what the processor has).
//
// Sources are 4:2:0 pictures whose chroma is either two planes (I420, YV12)
// or one plane of U V pairs (NV12); a chroma sample covers a 2 x 2 block, so
// a picture of odd width or height has (width + 1) / 2 by (height + 1) / 2
// chroma samples. Destinations are given by their first row and the distance
// between rows, which may be negative (rows bottom-up) and may exceed the
// bytes of a row (padding there is left untouched).
//
// Every conversion handles any width and height >= 1 exactly, writes only
// the destination's bytes of the picture, reads only the source's bytes of
// the picture, and allocates nothing. Destinations must not overlap the
// source. Pictures with a null plane or a size below 1 are left alone.
//
// RGB: each of B, G and R is floor((a Y + b U + c V + k) / 2^s) saturated
// to 0..255, with the factors of one of two formulas (both BT.601 studio
// range):
//   kSixBitFraction (Velbin), s = 6, Y' = 74 (Y - 16), U' = U - 128, V' = V - 128:
//     B = (Y' + 129 U') >> 6, G = (Y' - 25 U' - 52 V') >> 6, R = (Y' + 102 V') >> 6
//   kSixteenBitFraction (Tamrix, the camera preview), s = 16:
//     B = (76284 Y + 132252 U - 18148800) >> 16
//     G = (76284 Y - 53281 V - 25625 U + 8879424) >> 16
//     R = (76284 Y + 104595 V - 14608704) >> 16
// The vector code gives exactly the bytes of the plain code for every input.
//
// This header is shared by translation units built for different
// processors, so it holds declarations only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace picture {

struct Yuv420 {
  const std::uint8_t* y = nullptr;
  const std::uint8_t* u = nullptr;  // NV12: the U V plane
  const std::uint8_t* v = nullptr;  // NV12: u + 1
  std::ptrdiff_t yStride = 0, uStride = 0, vStride = 0;
  int width = 0, height = 0;
  bool interleaved = false;  // NV12: U and V alternate in one plane
};

// Three planes (I420, or YV12 with its planes named).
Yuv420 Planar(const std::uint8_t* y, std::ptrdiff_t yStride, const std::uint8_t* u, std::ptrdiff_t uStride,
              const std::uint8_t* v, std::ptrdiff_t vStride, int width, int height);
// A luma plane and a plane of U V pairs (NV12).
Yuv420 SemiPlanar(const std::uint8_t* y, std::ptrdiff_t yStride, const std::uint8_t* uv, std::ptrdiff_t uvStride,
                  int width, int height);

enum class RgbFormula { kSixBitFraction, kSixteenBitFraction };

// B, G, R bytes, 3 * width a row.
void ToBgr24(const Yuv420& src, RgbFormula formula, std::uint8_t* dst, std::ptrdiff_t dstStride);
// U Y V Y (and Y U Y V) per pair of pixels, 2 * width bytes a row; an odd
// width ends with the last pixel's U and Y (Y and U).
void ToUyvy(const Yuv420& src, std::uint8_t* dst, std::ptrdiff_t dstStride);
void ToYuy2(const Yuv420& src, std::uint8_t* dst, std::ptrdiff_t dstStride);
// Three planes: width x height of Y, then (width + 1) / 2 by
// (height + 1) / 2 of U and of V, wherever each is wanted.
void ToPlanar(const Yuv420& src, std::uint8_t* y, std::ptrdiff_t yStride, std::uint8_t* u, std::ptrdiff_t uStride,
              std::uint8_t* v, std::ptrdiff_t vStride);
// NV12: width x height of Y, then (height + 1) / 2 rows of
// 2 * ((width + 1) / 2) bytes of U V pairs.
void ToSemiPlanar(const Yuv420& src, std::uint8_t* y, std::ptrdiff_t yStride, std::uint8_t* uv,
                  std::ptrdiff_t uvStride);

// `rows` rows of `bytes` bytes; one copy when both sides are contiguous.
void CopyRows(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst, std::ptrdiff_t dstStride,
              std::size_t bytes, int rows);

// ---- for tests and benchmarks ----

enum class Isa { kPlain, kSse2, kAvx2, kAvx512 /* AVX512BW and AVX512VBMI */ };
// The vector code the conversions above use on this processor.
Isa ChosenIsa();
bool IsaAvailable(Isa isa);
// The conversions above done with the given code (kPlain: the reference).
void ToBgr24With(Isa isa, const Yuv420& src, RgbFormula formula, std::uint8_t* dst, std::ptrdiff_t dstStride);
void ToUyvyWith(Isa isa, const Yuv420& src, std::uint8_t* dst, std::ptrdiff_t dstStride);
void ToYuy2With(Isa isa, const Yuv420& src, std::uint8_t* dst, std::ptrdiff_t dstStride);
void ToPlanarWith(Isa isa, const Yuv420& src, std::uint8_t* y, std::ptrdiff_t yStride, std::uint8_t* u,
                  std::ptrdiff_t uStride, std::uint8_t* v, std::ptrdiff_t vStride);
void ToSemiPlanarWith(Isa isa, const Yuv420& src, std::uint8_t* y, std::ptrdiff_t yStride, std::uint8_t* uv,
                      std::ptrdiff_t uvStride);

// One pixel by the formula, plainly: out[0] B, out[1] G, out[2] R.
void PixelToBgr(RgbFormula formula, int y, int u, int v, std::uint8_t* out);

}  // namespace picture
