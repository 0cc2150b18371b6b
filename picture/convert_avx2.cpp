// AVX2 kernels, 32 pixels of two rows a step. Built with -mavx2 and only
// called when the processor has AVX2, so this file includes nothing whose
// inline functions another file could end up sharing. Rows narrower than a
// step go to the SSE2 kernels.
#include <immintrin.h>

#include "picture/kernel_loops.h"

namespace picture::kernels {
namespace {

constexpr int kStep = 32;

inline __m256i Load32(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline __m128i Load16(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store32(std::uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The compiler would turn multiplications by these constants into longer
// runs of shifts and adds; hiding the value keeps one multiply each.
inline __m256i Opaque16(short value) {
  __m256i v = _mm256_set1_epi16(value);
  asm("" : "+x"(v));
  return v;
}

// The chroma of pixels x .. x + 31: sixteen samples as U V byte pairs, in
// order across the whole register.
template <bool kInterleaved>
inline __m256i LoadPairs(const RowPair& p, int x) {
  if constexpr (kInterleaved) return Load32(p.u + x);
  const __m128i cb = Load16(p.u + x / 2), cr = Load16(p.v + x / 2);
  return _mm256_set_m128i(_mm_unpackhi_epi8(cb, cr), _mm_unpacklo_epi8(cb, cr));
}

// ---- colour ----

// B, G and R of 32 pixels: each 128-bit half holds one colour of 16 pixels,
// bytes 0..7 for pixels 0, 2, .., 14 and bytes 8..15 for pixels 1, 3, .., 15.
struct Colours {
  __m256i b, g, r;
};

// The six-bit formula in 16-bit lanes. The luma offset, 16 * 74, is folded
// into the chroma terms, which four pixels share. No sum leaves 16 bits but
// B's, which saturates above 32767 and so still ends as 255.
struct SixBit {
  static constexpr RgbFormula kFormula = RgbFormula::kSixBitFraction;
  struct Chroma {
    // 129 U' - 1184, 25 U' + 52 V' + 1184, 102 V' - 1184 of samples 0..15
    __m256i blue, green, red;
  };
  static Chroma FromPairs(__m256i pairs) {
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i offset = _mm256_set1_epi16(16 * 74);
    const __m256i cb = _mm256_sub_epi16(_mm256_and_si256(pairs, _mm256_set1_epi16(0x00FF)), half);
    const __m256i cr = _mm256_sub_epi16(_mm256_srli_epi16(pairs, 8), half);
    return {_mm256_sub_epi16(_mm256_mullo_epi16(cb, Opaque16(129)), offset),
            _mm256_add_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(cb, Opaque16(25)), _mm256_mullo_epi16(cr, Opaque16(52))), offset),
            _mm256_sub_epi16(_mm256_mullo_epi16(cr, Opaque16(102)), offset)};
  }
  // Sixteen pixels, luma in 16-bit lanes, each with the chroma of its lane.
  static void Lanes(__m256i y, const Chroma& c, __m256i out[3]) {
    const __m256i luma = _mm256_mullo_epi16(y, Opaque16(74));
    out[0] = _mm256_srai_epi16(_mm256_adds_epi16(luma, c.blue), 6);
    out[1] = _mm256_srai_epi16(_mm256_sub_epi16(luma, c.green), 6);
    out[2] = _mm256_srai_epi16(_mm256_add_epi16(luma, c.red), 6);
  }
  // Even pixels sit in the low byte of each 16-bit lane and odd ones in the
  // high byte, so both use the chroma of lane i as they should: 74 Y of the
  // even and of the odd pixels comes straight from the bytes.
  static Colours Pixels(__m256i luma, const Chroma& c) {
    const __m256i ye = _mm256_maddubs_epi16(luma, _mm256_set1_epi16(74));
    const __m256i yo = _mm256_maddubs_epi16(luma, _mm256_set1_epi16(74 << 8));
    return {_mm256_packus_epi16(_mm256_srai_epi16(_mm256_adds_epi16(ye, c.blue), 6),
                                _mm256_srai_epi16(_mm256_adds_epi16(yo, c.blue), 6)),
            _mm256_packus_epi16(_mm256_srai_epi16(_mm256_sub_epi16(ye, c.green), 6),
                                _mm256_srai_epi16(_mm256_sub_epi16(yo, c.green), 6)),
            _mm256_packus_epi16(_mm256_srai_epi16(_mm256_add_epi16(ye, c.red), 6),
                                _mm256_srai_epi16(_mm256_add_epi16(yo, c.red), 6))};
  }
};

// 16-bit lanes for AddMultiple.
struct Lanes16 {
  static __m256i Add(__m256i a, __m256i b) { return _mm256_add_epi16(a, b); }
  static __m256i Sub(__m256i a, __m256i b) { return _mm256_sub_epi16(a, b); }
};

// Any formula of kernels.h in 16.16 fixed point, exactly; see the SSE2
// version for the arithmetic. Unpacking the pairs to 16 bits splits the
// samples 0..3 | 8..11 and 4..7 | 12..15 between two registers, and packing
// their sums back puts them in order again.
template <const Formula& F, RgbFormula kTag>
struct SixteenBit {
  static constexpr RgbFormula kFormula = kTag;
  struct Chroma {
    __m256i whole[3];     // m_u U + m_v V + h + 1
    __m256i headroom[3];  // 65535 - l
  };
  template <int kU, int kV, int kConstant>
  static void One(__m256i lo, __m256i hi, __m256i u, __m256i v, __m256i* whole, __m256i* headroom) {
    constexpr int ru = Fraction(kU), rv = Fraction(kV);
    const __m256i factors = _mm256_set1_epi32(static_cast<int>((static_cast<unsigned>(rv) << 16) | (ru & 0xFFFF)));
    const __m256i constant = _mm256_set1_epi32(kConstant);
    const __m256i a = _mm256_add_epi32(_mm256_madd_epi16(lo, factors), constant);
    const __m256i b = _mm256_add_epi32(_mm256_madd_epi16(hi, factors), constant);
    const __m256i mask = _mm256_set1_epi32(0xFFFF);
    const __m256i high = _mm256_packs_epi32(_mm256_srai_epi32(a, 16), _mm256_srai_epi32(b, 16));
    const __m256i low = _mm256_packus_epi32(_mm256_and_si256(a, mask), _mm256_and_si256(b, mask));
    __m256i w = _mm256_add_epi16(high, _mm256_set1_epi16(1));
    w = AddMultiple<Whole(kU), Lanes16>(w, u);
    *whole = AddMultiple<Whole(kV), Lanes16>(w, v);
    *headroom = _mm256_xor_si256(low, _mm256_set1_epi16(-1));
  }
  static Chroma FromPairs(__m256i pairs) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = _mm256_unpacklo_epi8(pairs, zero), hi = _mm256_unpackhi_epi8(pairs, zero);
    const __m256i u = _mm256_and_si256(pairs, _mm256_set1_epi16(0x00FF)), v = _mm256_srli_epi16(pairs, 8);
    Chroma c;
    One<F.blue.u, F.blue.v, F.blue.constant>(lo, hi, u, v, &c.whole[0], &c.headroom[0]);
    One<F.green.u, F.green.v, F.green.constant>(lo, hi, u, v, &c.whole[1], &c.headroom[1]);
    One<F.red.u, F.red.v, F.red.constant>(lo, hi, u, v, &c.whole[2], &c.headroom[2]);
    return c;
  }
  static void Lanes(__m256i y, const Chroma& c, __m256i out[3]) {
    constexpr int f = F.luma - 65536;
    const __m256i factor = _mm256_set1_epi16(static_cast<short>(f));
    const __m256i low = _mm256_mullo_epi16(y, factor);
    const __m256i base = _mm256_add_epi16(y, _mm256_mulhi_epu16(y, factor));
    const __m256i zero = _mm256_setzero_si256();
    for (int i = 0; i < 3; ++i)
      out[i] = _mm256_add_epi16(_mm256_add_epi16(base, c.whole[i]),
                                _mm256_cmpeq_epi16(_mm256_subs_epu16(low, c.headroom[i]), zero));
  }
  static Colours Pixels(__m256i luma, const Chroma& c) {
    __m256i even[3], odd[3];
    Lanes(_mm256_and_si256(luma, _mm256_set1_epi16(0x00FF)), c, even);
    Lanes(_mm256_srli_epi16(luma, 8), c, odd);
    return {_mm256_packus_epi16(even[0], odd[0]), _mm256_packus_epi16(even[1], odd[1]),
            _mm256_packus_epi16(even[2], odd[2])};
  }
};

// One shuffle per colour sends each byte of a 128-bit half to its place in
// one of the three 16-byte output blocks of that half; position j of output
// block k holds colour (j + k) % 3, so every colour fills all 16 positions
// exactly once across the blocks.
struct ShuffleTable {
  alignas(32) signed char bytes[32];
};

constexpr ShuffleTable ShuffleFor(int colour) {
  ShuffleTable t{};
  for (int j = 0; j < 16; ++j) {
    const int block = ((colour - j) % 3 + 3) % 3;
    const int pixel = (16 * block + j) / 3;
    const int from = (pixel % 2 == 0) ? pixel / 2 : 8 + pixel / 2;
    t.bytes[j] = t.bytes[j + 16] = static_cast<signed char>(from);
  }
  return t;
}

constexpr ShuffleTable PositionMask(int remainder) {
  ShuffleTable t{};
  for (int j = 0; j < 16; ++j) t.bytes[j] = t.bytes[j + 16] = static_cast<signed char>(j % 3 == remainder ? -128 : 0);
  return t;
}

constexpr ShuffleTable kShuffleB = ShuffleFor(0);
constexpr ShuffleTable kShuffleG = ShuffleFor(1);
constexpr ShuffleTable kShuffleR = ShuffleFor(2);
constexpr ShuffleTable kAtOne = PositionMask(1);
constexpr ShuffleTable kAtTwo = PositionMask(2);

inline __m256i Load(const ShuffleTable& t) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(t.bytes)); }

inline void StoreBgr(const Colours& c, std::uint8_t* d) {
  const __m256i bs = _mm256_shuffle_epi8(c.b, Load(kShuffleB));
  const __m256i gs = _mm256_shuffle_epi8(c.g, Load(kShuffleG));
  const __m256i rs = _mm256_shuffle_epi8(c.r, Load(kShuffleR));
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

template <class Maths, bool kInterleaved>
void Bgr(const RowPair& pair) {
  const RowPair p = pair;  // a copy no store can alias: its fields stay in registers
  const int f = Maths::kFormula == RgbFormula::kSixBitFraction ? 0 : 1;
  if (p.width < kStep) return kSse2Table.bgr[f][kInterleaved](pair);
  const int done = EachBlock<kStep>(p.width, [&](int x) {
    const typename Maths::Chroma c = Maths::FromPairs(LoadPairs<kInterleaved>(p, x));
    StoreBgr(Maths::Pixels(Load32(p.y0 + x), c), p.d0 + 3 * x);
    StoreBgr(Maths::Pixels(Load32(p.y1 + x), c), p.d1 + 3 * x);
  });
  BgrTail(Maths::kFormula, kInterleaved, pair, done);
}

// ---- packed 4:2:2 ----

// Pure data movement, bound by the memory and the caches. Both rows of the
// pair are written in turn; stores that straddle a cache line cost up to
// twice as much here, so the rows are written in 16-byte pieces, which
// never straddle one in buffers aligned as malloc aligns, and in 32-byte
// pieces when both rows start on a cache line.
template <bool kInterleaved, bool kChromaFirst, bool kWide>
int PackedRows(const RowPair& p) {
  auto store = [](const std::uint8_t* y, __m256i pairs, std::uint8_t* d) {
    __m256i luma = Load32(y);
    asm("" : "+x"(luma));  // one load: the compiler would read the (maybe line-straddling) bytes twice
    // pixels 0..7 | 16..23, and 8..15 | 24..31
    const __m256i lo = kChromaFirst ? _mm256_unpacklo_epi8(pairs, luma) : _mm256_unpacklo_epi8(luma, pairs);
    const __m256i hi = kChromaFirst ? _mm256_unpackhi_epi8(pairs, luma) : _mm256_unpackhi_epi8(luma, pairs);
    if constexpr (kWide) {
      Store32(d, _mm256_permute2x128_si256(lo, hi, 0x20));
      Store32(d + 32, _mm256_permute2x128_si256(lo, hi, 0x31));
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(lo));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), _mm256_castsi256_si128(hi));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32), _mm256_extracti128_si256(lo, 1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 48), _mm256_extracti128_si256(hi, 1));
    }
  };
  return EachBlock<kStep>(p.width, [&](int x) {
    const __m256i pairs = LoadPairs<kInterleaved>(p, x);
    store(p.y0 + x, pairs, p.d0 + 2 * x);
    store(p.y1 + x, pairs, p.d1 + 2 * x);
  });
}

template <bool kInterleaved, bool kChromaFirst>
void Packed(const RowPair& pair) {
  if (pair.width < kStep) return (kChromaFirst ? kSse2Table.uyvy : kSse2Table.yuy2)[kInterleaved](pair);
  const RowPair p = pair;  // a copy no store can alias: its fields stay in registers
  const bool lines = ((reinterpret_cast<std::uintptr_t>(p.d0) | reinterpret_cast<std::uintptr_t>(p.d1)) & 63) == 0;
  const int done = lines ? PackedRows<kInterleaved, kChromaFirst, true>(p) : PackedRows<kInterleaved, kChromaFirst, false>(p);
  PackedTail<kChromaFirst>(kInterleaved, pair, done);
}

// ---- chroma planes ----

// Thirty-two samples a step; fewer samples go to the SSE2 code.
constexpr int kSampleStep = 32;

void Split(const std::uint8_t* uv, std::uint8_t* u, std::uint8_t* v, int n) {
  if (n < kSampleStep) return kSse2Table.split(uv, u, v, n);
  EachSampleBlock<kSampleStep>(n, [&](int i) {
    const __m256i a = Load32(uv + 2 * i), b = Load32(uv + 2 * i + 32);
    const __m256i low = _mm256_set1_epi16(0x00FF);
    // packing works per 128-bit half: samples 0..7 16..23 8..15 24..31
    const __m256i us = _mm256_packus_epi16(_mm256_and_si256(a, low), _mm256_and_si256(b, low));
    const __m256i vs = _mm256_packus_epi16(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8));
    Store32(u + i, _mm256_permute4x64_epi64(us, 0xD8));
    Store32(v + i, _mm256_permute4x64_epi64(vs, 0xD8));
  });
}

void Merge(const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* uv, int n) {
  if (n < kSampleStep) return kSse2Table.merge(u, v, uv, n);
  EachSampleBlock<kSampleStep>(n, [&](int i) {
    const __m256i a = Load32(u + i), b = Load32(v + i);
    const __m256i lo = _mm256_unpacklo_epi8(a, b);  // samples 0..7 | 16..23
    const __m256i hi = _mm256_unpackhi_epi8(a, b);  // samples 8..15 | 24..31
    Store32(uv + 2 * i, _mm256_permute2x128_si256(lo, hi, 0x20));
    Store32(uv + 2 * i + 32, _mm256_permute2x128_si256(lo, hi, 0x31));
  });
}

// ---- scaled to 32-bit pixels ----

// Sixteen pixels a step, each with a chroma sample of its own (see the SSE2
// version). Packing works within each 128-bit half, so the two halves of
// pixels come out as 0..3 | 8..11 and 4..7 | 12..15 and are put in order
// by one exchange of halves.
template <class Maths>
void Xrgb(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n, std::uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i cb = Load16(u + i), cr = Load16(v + i);
    __m256i lanes[3];
    Maths::Lanes(_mm256_cvtepu8_epi16(Load16(y + i)),
                 Maths::FromPairs(_mm256_set_m128i(_mm_unpackhi_epi8(cb, cr), _mm_unpacklo_epi8(cb, cr))), lanes);
    const __m256i bg = _mm256_unpacklo_epi8(_mm256_packus_epi16(lanes[0], lanes[0]),
                                            _mm256_packus_epi16(lanes[1], lanes[1]));
    const __m256i r0 = _mm256_unpacklo_epi8(_mm256_packus_epi16(lanes[2], lanes[2]), zero);
    const __m256i lo = _mm256_unpacklo_epi16(bg, r0), hi = _mm256_unpackhi_epi16(bg, r0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
  }
  XrgbRowPlain(Maths::kFormula, y + i, u + i, v + i, n - i, out + i);
}

}  // namespace

const XrgbRowFn kXrgbRowsAvx2[2] = {Xrgb<SixBit>, Xrgb<SixteenBitPart>};

const Table kAvx2Table = KernelTable();

}  // namespace picture::kernels
