// The plain converters: the reference every vector version must equal, and
// the tails of the vector rows.
#include "picture/kernels.h"

namespace picture {
namespace {

std::uint8_t Saturate(int value) { return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

}  // namespace

// The formulas exactly as their owners state them (see convert.h); the
// vector code computes the sixteen-bit one from kernels::kSixteenBit in
// pieces, and the tests hold the two to each other for every input.
void PixelToBgr(RgbFormula formula, int y, int u, int v, std::uint8_t* out) {
  if (formula == RgbFormula::kSixBitFraction) {
    const int luma = (y - 16) * 74, cb = u - 128, cr = v - 128;
    out[0] = Saturate((luma + 129 * cb) >> 6);
    out[1] = Saturate((luma - 25 * cb - 52 * cr) >> 6);
    out[2] = Saturate((luma + 102 * cr) >> 6);
  } else {
    const int luma = 76284 * y;
    out[0] = Saturate((luma + 132252 * u - 18148800) >> 16);
    out[1] = Saturate((luma - 53281 * v - 25625 * u + 8879424) >> 16);
    out[2] = Saturate((luma + 104595 * v - 14608704) >> 16);
  }
}

namespace kernels {
namespace {

// Chroma of pixel x of a row.
inline int U(const RowPair& p, bool interleaved, int x) { return p.u[interleaved ? x / 2 * 2 : x / 2]; }
inline int V(const RowPair& p, bool interleaved, int x) { return p.v[interleaved ? x / 2 * 2 : x / 2]; }

void BgrRow(RgbFormula formula, bool interleaved, const RowPair& p, const std::uint8_t* y, std::uint8_t* d,
            int from) {
  for (int x = from; x < p.width; ++x) PixelToBgr(formula, y[x], U(p, interleaved, x), V(p, interleaved, x), d + 3 * x);
}

// Pixel x as two bytes: chroma first (U on even pixels, V on odd) or luma
// first.
void PackedRow(bool interleaved, bool chromaFirst, const RowPair& p, const std::uint8_t* y, std::uint8_t* d,
               int from) {
  for (int x = from; x < p.width; ++x) {
    const std::uint8_t chroma = static_cast<std::uint8_t>(x % 2 == 0 ? U(p, interleaved, x) : V(p, interleaved, x));
    d[2 * x + (chromaFirst ? 0 : 1)] = chroma;
    d[2 * x + (chromaFirst ? 1 : 0)] = y[x];
  }
}

template <RgbFormula F, bool I>
void Bgr(const RowPair& p) {
  BgrTail(F, I, p, 0);
}
template <bool I>
void Uyvy(const RowPair& p) {
  UyvyTail(I, p, 0);
}
template <bool I>
void Yuy2(const RowPair& p) {
  Yuy2Tail(I, p, 0);
}

}  // namespace

void BgrTail(RgbFormula formula, bool interleaved, const RowPair& p, int from) {
  BgrRow(formula, interleaved, p, p.y0, p.d0, from);
  BgrRow(formula, interleaved, p, p.y1, p.d1, from);
}

void UyvyTail(bool interleaved, const RowPair& p, int from) {
  PackedRow(interleaved, true, p, p.y0, p.d0, from);
  PackedRow(interleaved, true, p, p.y1, p.d1, from);
}

void Yuy2Tail(bool interleaved, const RowPair& p, int from) {
  PackedRow(interleaved, false, p, p.y0, p.d0, from);
  PackedRow(interleaved, false, p, p.y1, p.d1, from);
}

void SplitPlain(const std::uint8_t* uv, std::uint8_t* u, std::uint8_t* v, int n) {
  for (int i = 0; i < n; ++i) u[i] = uv[2 * i], v[i] = uv[2 * i + 1];
}

void MergePlain(const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* uv, int n) {
  for (int i = 0; i < n; ++i) uv[2 * i] = u[i], uv[2 * i + 1] = v[i];
}

void XrgbRowPlain(RgbFormula formula, const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n,
                  std::uint32_t* out) {
  for (int i = 0; i < n; ++i) {
    std::uint8_t bgr[3];
    PixelToBgr(formula, y[i], u[i], v[i], bgr);
    out[i] = static_cast<std::uint32_t>(bgr[0]) | static_cast<std::uint32_t>(bgr[1]) << 8 |
             static_cast<std::uint32_t>(bgr[2]) << 16;
  }
}

const Table kPlainTable = {
    {{Bgr<RgbFormula::kSixBitFraction, false>, Bgr<RgbFormula::kSixBitFraction, true>},
     {Bgr<RgbFormula::kSixteenBitFraction, false>, Bgr<RgbFormula::kSixteenBitFraction, true>}},
    {Uyvy<false>, Uyvy<true>},
    {Yuy2<false>, Yuy2<true>},
    SplitPlain,
    MergePlain,
};

}  // namespace kernels
}  // namespace picture
