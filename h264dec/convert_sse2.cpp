// SSE2 converters, 16 pixels of two rows a step. SSE2 is the x86-64
// baseline, so these run everywhere; BGR packing uses shifts and unpacks
// because byte shuffles came after SSE2.
#include <emmintrin.h>

#include "h264dec/convert.h"

namespace velbin {
namespace {

constexpr int kStep = 16;

struct Chroma {
  __m128i blue, green, red;  // 129 U', 25 U' + 52 V', 102 V' for pixels 2i and 2i + 1
};

inline __m128i Load8(const std::uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
inline __m128i Load16(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store16(std::uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The compiler would turn multiplications by these constants into longer
// runs of shifts and adds; hiding the value keeps one multiply each.
inline __m128i Opaque(short value) {
  __m128i v = _mm_set1_epi16(value);
  asm("" : "+x"(v));
  return v;
}

inline Chroma LoadChroma(const std::uint8_t* u, const std::uint8_t* v) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i cb = _mm_sub_epi16(_mm_unpacklo_epi8(Load8(u), zero), half);
  const __m128i cr = _mm_sub_epi16(_mm_unpacklo_epi8(Load8(v), zero), half);
  return {_mm_mullo_epi16(cb, Opaque(129)),
          _mm_add_epi16(_mm_mullo_epi16(cb, Opaque(25)),
                        _mm_mullo_epi16(cr, Opaque(52))),
          _mm_mullo_epi16(cr, Opaque(102))};
}

// Four pixels as 0x00RRGGBB dwords -> 12 bytes B G R, bytes 12..15 zero.
inline __m128i Compact(__m128i px) {
  const __m128i lowDword = _mm_set_epi32(0, -1, 0, -1);
  const __m128i pairs = _mm_or_si128(_mm_and_si128(px, lowDword),
                                     _mm_srli_epi64(_mm_andnot_si128(lowDword, px), 8));
  return _mm_or_si128(_mm_move_epi64(pairs),
                      _mm_srli_si128(_mm_unpackhi_epi64(_mm_setzero_si128(), pairs), 2));
}

// Even pixels sit in the low byte of each 16-bit lane and odd ones in the
// high byte, so both use the chroma of lane i as they should.
inline void BgrBlock(const std::uint8_t* y, const Chroma& c, std::uint8_t* d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i luma = Load16(y);
  const __m128i factor = Opaque(74);
  const __m128i offset = _mm_set1_epi16(16 * 74);
  const __m128i ye = _mm_sub_epi16(
      _mm_mullo_epi16(_mm_and_si128(luma, _mm_set1_epi16(0x00FF)), factor), offset);
  const __m128i yo = _mm_sub_epi16(_mm_mullo_epi16(_mm_srli_epi16(luma, 8), factor), offset);
  const __m128i b = _mm_packus_epi16(_mm_srai_epi16(_mm_adds_epi16(ye, c.blue), 6),
                                     _mm_srai_epi16(_mm_adds_epi16(yo, c.blue), 6));
  const __m128i g = _mm_packus_epi16(_mm_srai_epi16(_mm_sub_epi16(ye, c.green), 6),
                                     _mm_srai_epi16(_mm_sub_epi16(yo, c.green), 6));
  const __m128i r = _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(ye, c.red), 6),
                                     _mm_srai_epi16(_mm_add_epi16(yo, c.red), 6));
  // b, g, r: bytes 0..7 are pixels 0, 2, .., 14 and bytes 8..15 pixels 1, 3, .., 15.
  const __m128i bgEven = _mm_unpacklo_epi8(b, g);
  const __m128i bgOdd = _mm_unpackhi_epi8(b, g);
  const __m128i rEven = _mm_unpacklo_epi8(r, zero);
  const __m128i rOdd = _mm_unpackhi_epi8(r, zero);
  const __m128i even0 = _mm_unpacklo_epi16(bgEven, rEven);  // pixels 0 2 4 6
  const __m128i even1 = _mm_unpackhi_epi16(bgEven, rEven);  // 8 10 12 14
  const __m128i odd0 = _mm_unpacklo_epi16(bgOdd, rOdd);
  const __m128i odd1 = _mm_unpackhi_epi16(bgOdd, rOdd);
  const __m128i c0 = Compact(_mm_unpacklo_epi32(even0, odd0));  // pixels 0..3
  const __m128i c1 = Compact(_mm_unpackhi_epi32(even0, odd0));
  const __m128i c2 = Compact(_mm_unpacklo_epi32(even1, odd1));
  const __m128i c3 = Compact(_mm_unpackhi_epi32(even1, odd1));
  Store16(d, _mm_or_si128(c0, _mm_slli_si128(c1, 12)));
  Store16(d + 16, _mm_or_si128(_mm_srli_si128(c1, 4), _mm_slli_si128(c2, 8)));
  Store16(d + 32, _mm_or_si128(_mm_srli_si128(c2, 8), _mm_slli_si128(c3, 4)));
}

inline void UyvyBlock(const std::uint8_t* y, __m128i uv, std::uint8_t* d) {
  const __m128i luma = Load16(y);
  Store16(d, _mm_unpacklo_epi8(uv, luma));
  Store16(d + 16, _mm_unpackhi_epi8(uv, luma));
}

// Blocks start at even pixels so chroma pairs stay whole. A width that is
// not a multiple of the step ends with one block laid over the previous
// one (same bytes again) and, for an odd width, one plain pixel.
template <class Block>
int EachBlock(int width, Block block) {
  int x = 0;
  for (; x + kStep <= width; x += kStep) block(x);
  if (x < width && width >= kStep) {
    x = (width - kStep) & ~1;
    block(x);
    x += kStep;
  }
  return x;
}

}  // namespace

void BgrRowPairSse2(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                    const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width) {
  const int done = EachBlock(width, [&](int x) {
    const Chroma c = LoadChroma(u + x / 2, v + x / 2);
    BgrBlock(y0 + x, c, d0 + 3 * x);
    BgrBlock(y1 + x, c, d1 + 3 * x);
  });
  BgrRowScalar(y0, u, v, d0, done, width);
  BgrRowScalar(y1, u, v, d1, done, width);
}

void UyvyRowPairSse2(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                     const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width) {
  const int done = EachBlock(width, [&](int x) {
    const __m128i uv = _mm_unpacklo_epi8(Load8(u + x / 2), Load8(v + x / 2));
    UyvyBlock(y0 + x, uv, d0 + 2 * x);
    UyvyBlock(y1 + x, uv, d1 + 2 * x);
  });
  UyvyRowScalar(y0, u, v, d0, done, width);
  UyvyRowScalar(y1, u, v, d1, done, width);
}

}  // namespace velbin
