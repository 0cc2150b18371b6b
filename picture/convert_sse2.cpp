// SSE2 kernels, 16 pixels of two rows a step. SSE2 is the x86-64 baseline,
// so these run everywhere; byte shuffles came after it, so the BGR bytes are
// put in place with shifts and unpacks.
#include <emmintrin.h>

#include "picture/kernel_loops.h"

namespace picture::kernels {
namespace {

constexpr int kStep = 16;

inline __m128i Load8(const std::uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline __m128i Load16(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store16(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The compiler would turn multiplications by these constants into longer
// runs of shifts and adds; hiding the value keeps one multiply each.
inline __m128i Opaque16(short value) {
  __m128i v = _mm_set1_epi16(value);
  asm("" : "+x"(v));
  return v;
}

// The chroma of pixels x .. x + 15: eight samples as U V byte pairs.
template <bool kInterleaved>
inline __m128i LoadPairs(const RowPair& p, int x) {
  if constexpr (kInterleaved) return Load16(p.u + x);
  return _mm_unpacklo_epi8(Load8(p.u + x / 2), Load8(p.v + x / 2));
}

// ---- colour ----

// B, G and R of 16 pixels, each as bytes 0..7 for pixels 0, 2, .., 14 and
// bytes 8..15 for pixels 1, 3, .., 15.
struct Colours {
  __m128i b, g, r;
};

// The six-bit formula in 16-bit lanes: no sum leaves 16 bits but B's, which
// saturates above 32767 and so still ends as 255.
struct SixBit {
  static constexpr RgbFormula kFormula = RgbFormula::kSixBitFraction;
  struct Chroma {
    __m128i blue, green, red;  // 129 U', 25 U' + 52 V', 102 V' of samples 0..7
  };
  static Chroma FromPairs(__m128i pairs) {
    const __m128i half = _mm_set1_epi16(128);
    const __m128i cb = _mm_sub_epi16(_mm_and_si128(pairs, _mm_set1_epi16(0x00FF)), half);
    const __m128i cr = _mm_sub_epi16(_mm_srli_epi16(pairs, 8), half);
    return {_mm_mullo_epi16(cb, Opaque16(129)),
            _mm_add_epi16(_mm_mullo_epi16(cb, Opaque16(25)), _mm_mullo_epi16(cr, Opaque16(52))),
            _mm_mullo_epi16(cr, Opaque16(102))};
  }
  // Even pixels sit in the low byte of each 16-bit lane and odd ones in the
  // high byte, so both use the chroma of lane i as they should.
  static Colours Pixels(__m128i luma, const Chroma& c) {
    const __m128i factor = Opaque16(74);
    const __m128i offset = _mm_set1_epi16(16 * 74);
    const __m128i ye = _mm_sub_epi16(_mm_mullo_epi16(_mm_and_si128(luma, _mm_set1_epi16(0x00FF)), factor), offset);
    const __m128i yo = _mm_sub_epi16(_mm_mullo_epi16(_mm_srli_epi16(luma, 8), factor), offset);
    return {_mm_packus_epi16(_mm_srai_epi16(_mm_adds_epi16(ye, c.blue), 6),
                             _mm_srai_epi16(_mm_adds_epi16(yo, c.blue), 6)),
            _mm_packus_epi16(_mm_srai_epi16(_mm_sub_epi16(ye, c.green), 6),
                             _mm_srai_epi16(_mm_sub_epi16(yo, c.green), 6)),
            _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(ye, c.red), 6),
                             _mm_srai_epi16(_mm_add_epi16(yo, c.red), 6))};
  }
  // Eight pixels, luma in 16-bit lanes, each with the chroma of its lane.
  static void Lanes(__m128i y, const Chroma& c, __m128i out[3]) {
    const __m128i luma = _mm_sub_epi16(_mm_mullo_epi16(y, Opaque16(74)), _mm_set1_epi16(16 * 74));
    out[0] = _mm_srai_epi16(_mm_adds_epi16(luma, c.blue), 6);
    out[1] = _mm_srai_epi16(_mm_sub_epi16(luma, c.green), 6);
    out[2] = _mm_srai_epi16(_mm_add_epi16(luma, c.red), 6);
  }
};

// 16-bit lanes for AddMultiple.
struct Lanes16 {
  static __m128i Add(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
  static __m128i Sub(__m128i a, __m128i b) { return _mm_sub_epi16(a, b); }
};

// Any formula of kernels.h in 16.16 fixed point, exactly. Per chroma sample
// and colour, the 32-bit sum S = r_u U + r_v V + constant is split into its
// high half h and low half l; then per pixel, with luma = 65536 + f and
// f Y = 65536 h_Y + l_Y,
//   colour = Y + h_Y + (m_u U + m_v V + h) + carry(l_Y + l),
// where carry(l_Y + l) is 1 when l_Y > 65535 - l.
template <const Formula& F, RgbFormula kTag>
struct SixteenBit {
  static constexpr RgbFormula kFormula = kTag;
  struct Chroma {
    __m128i whole[3];     // m_u U + m_v V + h + 1
    __m128i headroom[3];  // 65535 - l
  };
  template <int kU, int kV, int kConstant>
  static void One(__m128i lo, __m128i hi, __m128i u, __m128i v, __m128i* whole, __m128i* headroom) {
    constexpr int ru = Fraction(kU), rv = Fraction(kV);
    const __m128i factors = _mm_set1_epi32(static_cast<int>((static_cast<unsigned>(rv) << 16) | (ru & 0xFFFF)));
    const __m128i constant = _mm_set1_epi32(kConstant);
    const __m128i a = _mm_add_epi32(_mm_madd_epi16(lo, factors), constant);
    const __m128i b = _mm_add_epi32(_mm_madd_epi16(hi, factors), constant);
    const __m128i high = _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
    const __m128i low = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16),
                                        _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
    __m128i w = _mm_add_epi16(high, _mm_set1_epi16(1));
    w = AddMultiple<Whole(kU), Lanes16>(w, u);
    *whole = AddMultiple<Whole(kV), Lanes16>(w, v);
    *headroom = _mm_xor_si128(low, _mm_set1_epi16(-1));
  }
  static Chroma FromPairs(__m128i pairs) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_unpacklo_epi8(pairs, zero), hi = _mm_unpackhi_epi8(pairs, zero);
    const __m128i u = _mm_and_si128(pairs, _mm_set1_epi16(0x00FF)), v = _mm_srli_epi16(pairs, 8);
    Chroma c;
    One<F.blue.u, F.blue.v, F.blue.constant>(lo, hi, u, v, &c.whole[0], &c.headroom[0]);
    One<F.green.u, F.green.v, F.green.constant>(lo, hi, u, v, &c.whole[1], &c.headroom[1]);
    One<F.red.u, F.red.v, F.red.constant>(lo, hi, u, v, &c.whole[2], &c.headroom[2]);
    return c;
  }
  static void Lanes(__m128i y, const Chroma& c, __m128i out[3]) {
    constexpr int f = F.luma - 65536;
    const __m128i factor = _mm_set1_epi16(static_cast<short>(f));
    const __m128i low = _mm_mullo_epi16(y, factor);
    const __m128i base = _mm_add_epi16(y, _mm_mulhi_epu16(y, factor));
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 3; ++i)
      out[i] = _mm_add_epi16(_mm_add_epi16(base, c.whole[i]), _mm_cmpeq_epi16(_mm_subs_epu16(low, c.headroom[i]), zero));
  }
  static Colours Pixels(__m128i luma, const Chroma& c) {
    __m128i even[3], odd[3];
    Lanes(_mm_and_si128(luma, _mm_set1_epi16(0x00FF)), c, even);
    Lanes(_mm_srli_epi16(luma, 8), c, odd);
    return {_mm_packus_epi16(even[0], odd[0]), _mm_packus_epi16(even[1], odd[1]), _mm_packus_epi16(even[2], odd[2])};
  }
};

// Four pixels as 0x00RRGGBB dwords -> 12 bytes B G R, bytes 12..15 zero.
inline __m128i Compact(__m128i px) {
  const __m128i lowDword = _mm_set_epi32(0, -1, 0, -1);
  const __m128i pairs =
      _mm_or_si128(_mm_and_si128(px, lowDword), _mm_srli_epi64(_mm_andnot_si128(lowDword, px), 8));
  return _mm_or_si128(_mm_move_epi64(pairs), _mm_srli_si128(_mm_unpackhi_epi64(_mm_setzero_si128(), pairs), 2));
}

inline void StoreBgr(const Colours& c, std::uint8_t* d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bgEven = _mm_unpacklo_epi8(c.b, c.g);
  const __m128i bgOdd = _mm_unpackhi_epi8(c.b, c.g);
  const __m128i rEven = _mm_unpacklo_epi8(c.r, zero);
  const __m128i rOdd = _mm_unpackhi_epi8(c.r, zero);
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

template <class Maths, bool kInterleaved>
void Bgr(const RowPair& pair) {
  const RowPair p = pair;  // a copy no store can alias: its fields stay in registers
  const int done = EachBlock<kStep>(p.width, [&](int x) {
    const typename Maths::Chroma c = Maths::FromPairs(LoadPairs<kInterleaved>(p, x));
    StoreBgr(Maths::Pixels(Load16(p.y0 + x), c), p.d0 + 3 * x);
    StoreBgr(Maths::Pixels(Load16(p.y1 + x), c), p.d1 + 3 * x);
  });
  BgrTail(Maths::kFormula, kInterleaved, pair, done);
}

// Eight pixels a step, each with a chroma sample of its own: the pairs hold
// pixel i's U and V, so chroma lane i meets luma lane i.
template <class Maths>
void Xrgb(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, int n, std::uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const typename Maths::Chroma c = Maths::FromPairs(_mm_unpacklo_epi8(Load8(u + i), Load8(v + i)));
    __m128i lanes[3];
    Maths::Lanes(_mm_unpacklo_epi8(Load8(y + i), zero), c, lanes);
    const __m128i bg = _mm_unpacklo_epi8(_mm_packus_epi16(lanes[0], lanes[0]), _mm_packus_epi16(lanes[1], lanes[1]));
    const __m128i r0 = _mm_unpacklo_epi8(_mm_packus_epi16(lanes[2], lanes[2]), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(bg, r0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_unpackhi_epi16(bg, r0));
  }
  XrgbRowPlain(Maths::kFormula, y + i, u + i, v + i, n - i, out + i);
}

// ---- packed 4:2:2 ----

template <bool kInterleaved, bool kChromaFirst>
void Packed(const RowPair& pair) {
  const RowPair p = pair;  // a copy no store can alias: its fields stay in registers
  auto store = [](const std::uint8_t* y, __m128i pairs, std::uint8_t* d) {
    const __m128i luma = Load16(y);
    Store16(d, kChromaFirst ? _mm_unpacklo_epi8(pairs, luma) : _mm_unpacklo_epi8(luma, pairs));
    Store16(d + 16, kChromaFirst ? _mm_unpackhi_epi8(pairs, luma) : _mm_unpackhi_epi8(luma, pairs));
  };
  const int done = EachBlock<kStep>(p.width, [&](int x) {
    const __m128i pairs = LoadPairs<kInterleaved>(p, x);
    store(p.y0 + x, pairs, p.d0 + 2 * x);
    store(p.y1 + x, pairs, p.d1 + 2 * x);
  });
  PackedTail<kChromaFirst>(kInterleaved, pair, done);
}

// ---- chroma planes ----

// Sixteen samples a step.
constexpr int kSampleStep = 16;

void Split(const std::uint8_t* uv, std::uint8_t* u, std::uint8_t* v, int n) {
  const int done = EachSampleBlock<kSampleStep>(n, [&](int i) {
    const __m128i a = Load16(uv + 2 * i), b = Load16(uv + 2 * i + 16);
    const __m128i low = _mm_set1_epi16(0x00FF);
    Store16(u + i, _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low)));
    Store16(v + i, _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8)));
  });
  SplitPlain(uv + 2 * done, u + done, v + done, n - done);
}

void Merge(const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* uv, int n) {
  const int done = EachSampleBlock<kSampleStep>(n, [&](int i) {
    const __m128i a = Load16(u + i), b = Load16(v + i);
    Store16(uv + 2 * i, _mm_unpacklo_epi8(a, b));
    Store16(uv + 2 * i + 16, _mm_unpackhi_epi8(a, b));
  });
  MergePlain(u + done, v + done, uv + 2 * done, n - done);
}

}  // namespace

const XrgbRowFn kXrgbRowsSse2[2] = {Xrgb<SixBit>, Xrgb<SixteenBitPart>};

const Table kSse2Table = KernelTable();

}  // namespace picture::kernels
