// AVX2 converters, 32 pixels of two rows a step. Built with -mavx2 and only
// called when the processor has AVX2, so this file includes nothing whose
// inline functions another file could end up sharing.
#include <immintrin.h>

#include "h264dec/convert.h"

namespace velbin {
namespace {

constexpr int kStep = 32;

struct Chroma {
  // 129 U' - 1184, 25 U' + 52 V' + 1184, 102 V' - 1184 for pixels 2i and 2i + 1
  __m256i blue, green, red;
};

// After packing, a 128-bit half holds one colour of 16 pixels: bytes 0..7
// are pixels 0, 2, .., 14 and bytes 8..15 pixels 1, 3, .., 15. One shuffle
// per colour sends each byte to its place in one of the three 16-byte
// output blocks; position j of output block k holds colour (j + k) % 3, so
// every colour fills all 16 positions exactly once across the blocks.
struct Table {
  alignas(32) signed char bytes[32];
};

constexpr Table ShuffleFor(int colour) {
  Table t{};
  for (int j = 0; j < 16; ++j) {
    const int block = ((colour - j) % 3 + 3) % 3;
    const int pixel = (16 * block + j) / 3;
    const int from = (pixel % 2 == 0) ? pixel / 2 : 8 + pixel / 2;
    t.bytes[j] = t.bytes[j + 16] = static_cast<signed char>(from);
  }
  return t;
}

constexpr Table PositionMask(int remainder) {
  Table t{};
  for (int j = 0; j < 16; ++j)
    t.bytes[j] = t.bytes[j + 16] = static_cast<signed char>(j % 3 == remainder ? -128 : 0);
  return t;
}

constexpr Table kShuffleB = ShuffleFor(0);
constexpr Table kShuffleG = ShuffleFor(1);
constexpr Table kShuffleR = ShuffleFor(2);
constexpr Table kAtOne = PositionMask(1);
constexpr Table kAtTwo = PositionMask(2);

inline __m256i Load(const Table& t) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(t.bytes));
}
inline __m256i Load32(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline __m128i Load16(const std::uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store32(std::uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The luma offset, 16 * 74, is folded into the chroma terms, which four
// pixels share. No sum leaves 16 bits except B's, which saturates above
// 32767 and so still ends as 255.
// The compiler would turn multiplications by these constants into longer
// runs of shifts and adds; hiding the value keeps one multiply each.
inline __m256i Opaque(short value) {
  __m256i v = _mm256_set1_epi16(value);
  asm("" : "+x"(v));
  return v;
}

inline Chroma LoadChroma(const std::uint8_t* u, const std::uint8_t* v) {
  const __m256i half = _mm256_set1_epi16(128);
  const __m256i offset = _mm256_set1_epi16(16 * 74);
  const __m256i cb = _mm256_sub_epi16(_mm256_cvtepu8_epi16(Load16(u)), half);
  const __m256i cr = _mm256_sub_epi16(_mm256_cvtepu8_epi16(Load16(v)), half);
  return {_mm256_sub_epi16(_mm256_mullo_epi16(cb, Opaque(129)), offset),
          _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(cb, Opaque(25)),
                                            _mm256_mullo_epi16(cr, Opaque(52))),
                           offset),
          _mm256_sub_epi16(_mm256_mullo_epi16(cr, Opaque(102)), offset)};
}

// Even pixels sit in the low byte of each 16-bit lane and odd ones in the
// high byte, so both use the chroma of lane i as they should.
inline void BgrBlock(const std::uint8_t* y, const Chroma& c, std::uint8_t* d) {
  // 74 Y of the even and of the odd pixels, straight from the bytes.
  const __m256i luma = Load32(y);
  const __m256i ye = _mm256_maddubs_epi16(luma, _mm256_set1_epi16(74));
  const __m256i yo = _mm256_maddubs_epi16(luma, _mm256_set1_epi16(74 << 8));
  const __m256i b = _mm256_packus_epi16(_mm256_srai_epi16(_mm256_adds_epi16(ye, c.blue), 6),
                                        _mm256_srai_epi16(_mm256_adds_epi16(yo, c.blue), 6));
  const __m256i g = _mm256_packus_epi16(_mm256_srai_epi16(_mm256_sub_epi16(ye, c.green), 6),
                                        _mm256_srai_epi16(_mm256_sub_epi16(yo, c.green), 6));
  const __m256i r = _mm256_packus_epi16(_mm256_srai_epi16(_mm256_add_epi16(ye, c.red), 6),
                                        _mm256_srai_epi16(_mm256_add_epi16(yo, c.red), 6));
  const __m256i bs = _mm256_shuffle_epi8(b, Load(kShuffleB));
  const __m256i gs = _mm256_shuffle_epi8(g, Load(kShuffleG));
  const __m256i rs = _mm256_shuffle_epi8(r, Load(kShuffleR));
  const __m256i one = Load(kAtOne);
  const __m256i two = Load(kAtTwo);
  // Each 128-bit half now yields 48 bytes: the low half pixels 0..15, the
  // high half pixels 16..31.
  const __m256i out0 = _mm256_blendv_epi8(_mm256_blendv_epi8(bs, gs, one), rs, two);
  const __m256i out1 = _mm256_blendv_epi8(_mm256_blendv_epi8(gs, rs, one), bs, two);
  const __m256i out2 = _mm256_blendv_epi8(_mm256_blendv_epi8(rs, bs, one), gs, two);
  Store32(d, _mm256_permute2x128_si256(out0, out1, 0x20));
  Store32(d + 32, _mm256_permute2x128_si256(out2, out0, 0x30));
  Store32(d + 64, _mm256_permute2x128_si256(out1, out2, 0x31));
}

inline void UyvyBlock(const std::uint8_t* y, __m256i uv, std::uint8_t* d) {
  const __m256i luma = Load32(y);
  const __m256i lo = _mm256_unpacklo_epi8(uv, luma);  // pixels 0..7 | 16..23
  const __m256i hi = _mm256_unpackhi_epi8(uv, luma);  // pixels 8..15 | 24..31
  Store32(d, _mm256_permute2x128_si256(lo, hi, 0x20));
  Store32(d + 32, _mm256_permute2x128_si256(lo, hi, 0x31));
}

// Blocks start at even pixels so chroma pairs stay whole. A width that is
// not a multiple of the step ends with one block laid over the previous
// one (same bytes again) and, for an odd width, one plain pixel.
template <class Block>
int EachBlock(int width, Block block) {
  int x = 0;
  for (; x + kStep <= width; x += kStep) block(x);
  if (x < width) {
    x = (width - kStep) & ~1;
    block(x);
    x += kStep;
  }
  return x;
}

}  // namespace

void BgrRowPairAvx2(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                    const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width) {
  if (width < kStep) return BgrRowPairSse2(y0, y1, u, v, d0, d1, width);
  const int done = EachBlock(width, [&](int x) {
    const Chroma c = LoadChroma(u + x / 2, v + x / 2);
    BgrBlock(y0 + x, c, d0 + 3 * x);
    BgrBlock(y1 + x, c, d1 + 3 * x);
  });
  BgrRowScalar(y0, u, v, d0, done, width);
  BgrRowScalar(y1, u, v, d1, done, width);
}

void UyvyRowPairAvx2(const std::uint8_t* y0, const std::uint8_t* y1, const std::uint8_t* u,
                     const std::uint8_t* v, std::uint8_t* d0, std::uint8_t* d1, int width) {
  if (width < kStep) return UyvyRowPairSse2(y0, y1, u, v, d0, d1, width);
  const int done = EachBlock(width, [&](int x) {
    const __m128i cb = Load16(u + x / 2);
    const __m128i cr = Load16(v + x / 2);
    const __m256i uv = _mm256_set_m128i(_mm_unpackhi_epi8(cb, cr), _mm_unpacklo_epi8(cb, cr));
    UyvyBlock(y0 + x, uv, d0 + 2 * x);
    UyvyBlock(y1 + x, uv, d1 + 2 * x);
  });
  UyvyRowScalar(y0, u, v, d0, done, width);
  UyvyRowScalar(y1, u, v, d1, done, width);
}

}  // namespace velbin
