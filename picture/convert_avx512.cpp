// AVX-512 kernels (AVX512BW with AVX512VBMI's byte permutes), 64 pixels of
// two rows a step. Built with those instructions and only called when the
// processor has them, so this file includes nothing whose inline functions
// another file could end up sharing. Rows narrower than a step go to the
// AVX2 kernels.
// GCC 12 warns inside its own AVX-512 shift intrinsics, which start from an
// undefined register (its bug 105593, mended in GCC 13).
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>

#include "picture/kernel_loops.h"

namespace picture::kernels {
namespace {

constexpr int kStep = 64;

inline __m512i Load64(const std::uint8_t* p) { return _mm512_loadu_si512(p); }
inline __m256i Load32(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store64(std::uint8_t* p, __m512i v) { _mm512_storeu_si512(p, v); }

// The compiler would turn multiplications by these constants into longer
// runs of shifts and adds; hiding the value keeps one multiply each.
inline __m512i Opaque16(short value) {
  __m512i v = _mm512_set1_epi16(value);
  asm("" : "+v"(v));
  return v;
}

// The chroma of pixels x .. x + 63: 32 samples as U V byte pairs, in order
// across the whole register.
template <bool kInterleaved>
inline __m512i LoadPairs(const RowPair& p, int x) {
  if constexpr (kInterleaved) return Load64(p.u + x);
  const __m512i cb = _mm512_cvtepu8_epi16(Load32(p.u + x / 2));
  const __m512i cr = _mm512_cvtepu8_epi16(Load32(p.v + x / 2));
  return _mm512_or_si512(cb, _mm512_slli_epi16(cr, 8));
}

// ---- colour ----

// B, G and R of 64 pixels: each 128-bit quarter k holds one colour of
// pixels 16k .. 16k + 15, bytes 0..7 for the even pixels and 8..15 for the
// odd ones.
struct Colours {
  __m512i b, g, r;
};

// The six-bit formula in 16-bit lanes, as in the AVX2 version.
struct SixBit {
  static constexpr RgbFormula kFormula = RgbFormula::kSixBitFraction;
  struct Chroma {
    __m512i blue, green, red;  // 129 U' - 1184, 25 U' + 52 V' + 1184, 102 V' - 1184
  };
  static Chroma FromPairs(__m512i pairs) {
    const __m512i half = _mm512_set1_epi16(128);
    const __m512i offset = _mm512_set1_epi16(16 * 74);
    const __m512i cb = _mm512_sub_epi16(_mm512_and_si512(pairs, _mm512_set1_epi16(0x00FF)), half);
    const __m512i cr = _mm512_sub_epi16(_mm512_srli_epi16(pairs, 8), half);
    return {_mm512_sub_epi16(_mm512_mullo_epi16(cb, Opaque16(129)), offset),
            _mm512_add_epi16(
                _mm512_add_epi16(_mm512_mullo_epi16(cb, Opaque16(25)), _mm512_mullo_epi16(cr, Opaque16(52))), offset),
            _mm512_sub_epi16(_mm512_mullo_epi16(cr, Opaque16(102)), offset)};
  }
  // 32 pixels, luma in 16-bit lanes, each with the chroma of its lane.
  static void Lanes(__m512i y, const Chroma& c, __m512i out[3]) {
    const __m512i luma = _mm512_mullo_epi16(y, Opaque16(74));
    out[0] = _mm512_srai_epi16(_mm512_adds_epi16(luma, c.blue), 6);
    out[1] = _mm512_srai_epi16(_mm512_sub_epi16(luma, c.green), 6);
    out[2] = _mm512_srai_epi16(_mm512_add_epi16(luma, c.red), 6);
  }
  static Colours Pixels(__m512i luma, const Chroma& c) {
    const __m512i ye = _mm512_maddubs_epi16(luma, _mm512_set1_epi16(74));
    const __m512i yo = _mm512_maddubs_epi16(luma, _mm512_set1_epi16(74 << 8));
    return {_mm512_packus_epi16(_mm512_srai_epi16(_mm512_adds_epi16(ye, c.blue), 6),
                                _mm512_srai_epi16(_mm512_adds_epi16(yo, c.blue), 6)),
            _mm512_packus_epi16(_mm512_srai_epi16(_mm512_sub_epi16(ye, c.green), 6),
                                _mm512_srai_epi16(_mm512_sub_epi16(yo, c.green), 6)),
            _mm512_packus_epi16(_mm512_srai_epi16(_mm512_add_epi16(ye, c.red), 6),
                                _mm512_srai_epi16(_mm512_add_epi16(yo, c.red), 6))};
  }
};

// 16-bit lanes for AddMultiple.
struct Lanes16 {
  static __m512i Add(__m512i a, __m512i b) { return _mm512_add_epi16(a, b); }
  static __m512i Sub(__m512i a, __m512i b) { return _mm512_sub_epi16(a, b); }
};

// Any formula of kernels.h in 16.16 fixed point, exactly; see the SSE2
// version for the arithmetic. Here the carry is an unsigned comparison
// into a mask.
template <const Formula& F, RgbFormula kTag>
struct SixteenBit {
  static constexpr RgbFormula kFormula = kTag;
  struct Chroma {
    __m512i whole[3];     // m_u U + m_v V + h
    __m512i headroom[3];  // 65535 - l
  };
  template <int kU, int kV, int kConstant>
  static void One(__m512i lo, __m512i hi, __m512i u, __m512i v, __m512i* whole, __m512i* headroom) {
    constexpr int ru = Fraction(kU), rv = Fraction(kV);
    const __m512i factors = _mm512_set1_epi32(static_cast<int>((static_cast<unsigned>(rv) << 16) | (ru & 0xFFFF)));
    const __m512i constant = _mm512_set1_epi32(kConstant);
    const __m512i a = _mm512_add_epi32(_mm512_madd_epi16(lo, factors), constant);
    const __m512i b = _mm512_add_epi32(_mm512_madd_epi16(hi, factors), constant);
    const __m512i mask = _mm512_set1_epi32(0xFFFF);
    const __m512i high = _mm512_packs_epi32(_mm512_srai_epi32(a, 16), _mm512_srai_epi32(b, 16));
    const __m512i low = _mm512_packus_epi32(_mm512_and_si512(a, mask), _mm512_and_si512(b, mask));
    *whole = AddMultiple<Whole(kV), Lanes16>(AddMultiple<Whole(kU), Lanes16>(high, u), v);
    *headroom = _mm512_xor_si512(low, _mm512_set1_epi16(-1));
  }
  static Chroma FromPairs(__m512i pairs) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i lo = _mm512_unpacklo_epi8(pairs, zero), hi = _mm512_unpackhi_epi8(pairs, zero);
    const __m512i u = _mm512_and_si512(pairs, _mm512_set1_epi16(0x00FF)), v = _mm512_srli_epi16(pairs, 8);
    Chroma c;
    One<F.blue.u, F.blue.v, F.blue.constant>(lo, hi, u, v, &c.whole[0], &c.headroom[0]);
    One<F.green.u, F.green.v, F.green.constant>(lo, hi, u, v, &c.whole[1], &c.headroom[1]);
    One<F.red.u, F.red.v, F.red.constant>(lo, hi, u, v, &c.whole[2], &c.headroom[2]);
    return c;
  }
  static void Lanes(__m512i y, const Chroma& c, __m512i out[3]) {
    constexpr int f = F.luma - 65536;
    const __m512i factor = _mm512_set1_epi16(static_cast<short>(f));
    const __m512i low = _mm512_mullo_epi16(y, factor);
    const __m512i base = _mm512_add_epi16(y, _mm512_mulhi_epu16(y, factor));
    const __m512i one = _mm512_set1_epi16(1);
    for (int i = 0; i < 3; ++i) {
      const __m512i sum = _mm512_add_epi16(base, c.whole[i]);
      out[i] = _mm512_mask_add_epi16(sum, _mm512_cmpgt_epu16_mask(low, c.headroom[i]), sum, one);
    }
  }
  static Colours Pixels(__m512i luma, const Chroma& c) {
    __m512i even[3], odd[3];
    Lanes(_mm512_and_si512(luma, _mm512_set1_epi16(0x00FF)), c, even);
    Lanes(_mm512_srli_epi16(luma, 8), c, odd);
    return {_mm512_packus_epi16(even[0], odd[0]), _mm512_packus_epi16(even[1], odd[1]),
            _mm512_packus_epi16(even[2], odd[2])};
  }
};

// Where pixel p (0..63) of a colour lies in its register (see Colours).
constexpr int PositionOf(int p) {
  const int q = p % 16;
  return 16 * (p / 16) + (q % 2 == 0 ? q / 2 : 8 + q / 2);
}

// For output register t (bytes 64t .. 64t + 63 of the 192): the byte
// permute that takes B and G from (b, g), and the one, with its mask, that
// puts R in.
struct BgrTables {
  alignas(64) std::uint8_t blueGreen[3][64];
  alignas(64) std::uint8_t red[3][64];
  unsigned long long redMask[3];
};

constexpr BgrTables MakeBgrTables() {
  BgrTables t{};
  for (int out = 0; out < 3; ++out)
    for (int j = 0; j < 64; ++j) {
      const int byte = 64 * out + j, pixel = byte / 3, colour = byte % 3;
      const auto at = static_cast<std::uint8_t>(PositionOf(pixel));
      t.blueGreen[out][j] = colour == 1 ? static_cast<std::uint8_t>(at + 64) : at;
      t.red[out][j] = at;
      if (colour == 2) t.redMask[out] |= 1ull << j;
    }
  return t;
}

constexpr BgrTables kBgr = MakeBgrTables();

inline void StoreBgr(const Colours& c, std::uint8_t* d) {
  for (int out = 0; out < 3; ++out) {
    const __m512i bg = _mm512_permutex2var_epi8(c.b, Load64(kBgr.blueGreen[out]), c.g);
    Store64(d + 64 * out, _mm512_mask_permutexvar_epi8(bg, kBgr.redMask[out], Load64(kBgr.red[out]), c.r));
  }
}

template <class Maths, bool kInterleaved>
void Bgr(const RowPair& pair) {
  const RowPair p = pair;  // a copy no store can alias: its fields stay in registers
  const int f = Maths::kFormula == RgbFormula::kSixBitFraction ? 0 : 1;
  if (p.width < kStep) return kAvx2Table.bgr[f][kInterleaved](pair);
  const int done = EachBlock<kStep>(p.width, [&](int x) {
    const typename Maths::Chroma c = Maths::FromPairs(LoadPairs<kInterleaved>(p, x));
    StoreBgr(Maths::Pixels(Load64(p.y0 + x), c), p.d0 + 3 * x);
    StoreBgr(Maths::Pixels(Load64(p.y1 + x), c), p.d1 + 3 * x);
  });
  BgrTail(Maths::kFormula, kInterleaved, pair, done);
}

// ---- packed 4:2:2 ----

// Pure data movement, bound by the stores: 32 pixels of a row make one
// 64-byte line of output, put together by one byte permute from the row's
// luma and its chroma. A store that straddles two cache lines costs about
// twice one that does not, and a caller's buffer from malloc starts 16
// bytes into a line, so each row's first block is written where it starts
// and the blocks after it from the row's first line boundary on (laid over
// the first block's last pixels), whole lines each.

// For pixel pair k of a block: which byte of the two permuted registers
// (luma 0..31 in the first, chroma 64..95 in the second) goes to each of
// its four output bytes.
struct PackTables {
  alignas(64) std::uint8_t index[2][2][64];  // [interleaved][chroma first]
};

constexpr PackTables MakePackTables() {
  PackTables t{};
  for (int interleaved = 0; interleaved < 2; ++interleaved)
    for (int chromaFirst = 0; chromaFirst < 2; ++chromaFirst)
      for (int k = 0; k < 16; ++k) {
        // planar chroma: U 0..15, then V 0..15; interleaved: U V pairs
        const int u = 64 + (interleaved ? 2 * k : k), v = 64 + (interleaved ? 2 * k + 1 : 16 + k);
        const int y0 = 2 * k, y1 = 2 * k + 1;
        const int bytes[2][4] = {{y0, u, y1, v}, {u, y0, v, y1}};
        for (int b = 0; b < 4; ++b) t.index[interleaved][chromaFirst][4 * k + b] = static_cast<std::uint8_t>(bytes[chromaFirst][b]);
      }
  return t;
}

constexpr PackTables kPack = MakePackTables();

template <bool kInterleaved>
inline __m256i LoadBlockChroma(const RowPair& p, int x) {
  if constexpr (kInterleaved) return Load32(p.u + x);
  const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.u + x / 2));
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.v + x / 2));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(u), v, 1);
}

template <bool kInterleaved, bool kChromaFirst>
void Packed(const RowPair& pair) {
  constexpr int kBlock = 32;
  const RowPair p = pair;  // a copy no store can alias: its fields stay in registers
  const auto start0 = reinterpret_cast<std::uintptr_t>(p.d0), start1 = reinterpret_cast<std::uintptr_t>(p.d1);
  // Rows whose first line boundary falls on a pixel pair, at the same
  // place in both rows; others go to the AVX2 code.
  if (p.width < 2 * kStep || (start0 & 3) || ((start1 - start0) & 63))
    return (kChromaFirst ? kAvx2Table.uyvy : kAvx2Table.yuy2)[kInterleaved](pair);
  const __m512i index = Load64(kPack.index[kInterleaved][kChromaFirst]);
  const auto block = [&](int x, auto store) {
    const __m512i chroma = _mm512_castsi256_si512(LoadBlockChroma<kInterleaved>(p, x));
    store(p.d0 + 2 * x, _mm512_permutex2var_epi8(_mm512_castsi256_si512(Load32(p.y0 + x)), index, chroma));
    store(p.d1 + 2 * x, _mm512_permutex2var_epi8(_mm512_castsi256_si512(Load32(p.y1 + x)), index, chroma));
  };
  const auto unaligned = [](std::uint8_t* d, __m512i v) { Store64(d, v); };
  const auto aligned = [](std::uint8_t* d, __m512i v) { _mm512_store_si512(d, v); };
  const int head = static_cast<int>((64 - (start0 & 63)) & 63) / 2;  // pixels before the first boundary
  block(0, unaligned);
  int x = head;
  for (; x + kBlock <= p.width; x += kBlock) block(x, aligned);
  if (x < p.width) block((p.width - kBlock) & ~1, unaligned);
  if (p.width % 2) PackedTail<kChromaFirst>(kInterleaved, pair, p.width - 1);
}

// ---- chroma planes ----

struct SampleTables {
  alignas(64) std::uint8_t even[64], odd[64], first[64], second[64];
};

constexpr SampleTables MakeSampleTables() {
  SampleTables t{};
  for (int j = 0; j < 64; ++j) {
    t.even[j] = static_cast<std::uint8_t>(2 * j);  // of the 128 bytes of two registers
    t.odd[j] = static_cast<std::uint8_t>(2 * j + 1);
    t.first[j] = static_cast<std::uint8_t>(j / 2 + (j % 2 ? 64 : 0));  // U j/2 or V j/2
    t.second[j] = static_cast<std::uint8_t>(32 + j / 2 + (j % 2 ? 64 : 0));
  }
  return t;
}

constexpr SampleTables kSamples = MakeSampleTables();

// Sixty-four samples a step; fewer samples go to the AVX2 code.
constexpr int kSampleStep = 64;

void Split(const std::uint8_t* uv, std::uint8_t* u, std::uint8_t* v, int n) {
  if (n < kSampleStep) return kAvx2Table.split(uv, u, v, n);
  EachSampleBlock<kSampleStep>(n, [&](int i) {
    const __m512i a = Load64(uv + 2 * i), b = Load64(uv + 2 * i + 64);
    Store64(u + i, _mm512_permutex2var_epi8(a, Load64(kSamples.even), b));
    Store64(v + i, _mm512_permutex2var_epi8(a, Load64(kSamples.odd), b));
  });
}

void Merge(const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* uv, int n) {
  if (n < kSampleStep) return kAvx2Table.merge(u, v, uv, n);
  EachSampleBlock<kSampleStep>(n, [&](int i) {
    const __m512i a = Load64(u + i), b = Load64(v + i);
    Store64(uv + 2 * i, _mm512_permutex2var_epi8(a, Load64(kSamples.first), b));
    Store64(uv + 2 * i + 64, _mm512_permutex2var_epi8(a, Load64(kSamples.second), b));
  });
}

// ---- scaled to 32-bit pixels ----

// A scaler's row, 32 pixels a block: each plane's samples of the block come
// from one window by one byte permute, already in the order the colour
// maths wants them (luma in order, chroma as U V pairs in order).
template <class Maths, bool kInterleaved>
void XrgbBlocks(const XrgbBlock* blocks, int count, const std::uint8_t* y, const std::uint8_t* u,
                const std::uint8_t* v, std::uint32_t* out) {
  const __m512i low = _mm512_setzero_si512(), high = _mm512_set1_epi16(255);
  for (const XrgbBlock* b = blocks; b != blocks + count; ++b) {
    const std::uint8_t* ly = y + b->luma;
    const __m512i lumaBytes = _mm512_permutex2var_epi8(_mm512_maskz_loadu_epi8(b->lumaMask[0], ly),
                                                      Load64(b->lumaIndex),
                                                      _mm512_maskz_loadu_epi8(b->lumaMask[1], ly + 64));
    __m512i pairs;
    if constexpr (kInterleaved) {
      const std::uint8_t* c = u + 2 * b->chroma;
      pairs = _mm512_permutex2var_epi8(_mm512_maskz_loadu_epi8(b->pairMask[0], c), Load64(b->interleavedPairs),
                                       _mm512_maskz_loadu_epi8(b->pairMask[1], c + 64));
    } else {
      pairs = _mm512_permutex2var_epi8(_mm512_maskz_loadu_epi8(b->chromaMask, u + b->chroma),
                                       Load64(b->planarPairs),
                                       _mm512_maskz_loadu_epi8(b->chromaMask, v + b->chroma));
    }
    __m512i lanes[3];
    Maths::Lanes(_mm512_cvtepu8_epi16(_mm512_castsi512_si256(lumaBytes)), Maths::FromPairs(pairs), lanes);
    // Clamped as packing with unsigned saturation would; B | G << 8 in each
    // 16-bit lane, R above it when widened to the pixel.
    const __m512i b16 = _mm512_min_epi16(_mm512_max_epi16(lanes[0], low), high);
    const __m512i g16 = _mm512_min_epi16(_mm512_max_epi16(lanes[1], low), high);
    const __m512i r16 = _mm512_min_epi16(_mm512_max_epi16(lanes[2], low), high);
    const __m512i bg = _mm512_or_si512(b16, _mm512_slli_epi16(g16, 8));
    auto pixels = [&](int half) {
      const __m256i bgHalf = half ? _mm512_extracti64x4_epi64(bg, 1) : _mm512_castsi512_si256(bg);
      const __m256i rHalf = half ? _mm512_extracti64x4_epi64(r16, 1) : _mm512_castsi512_si256(r16);
      return _mm512_or_si512(_mm512_cvtepu16_epi32(bgHalf), _mm512_slli_epi32(_mm512_cvtepu16_epi32(rHalf), 16));
    };
    _mm512_storeu_si512(out + b->first, pixels(0));
    _mm512_storeu_si512(out + b->first + 16, pixels(1));
  }
}

}  // namespace

const XrgbBlocksFn kXrgbBlocksAvx512[2][2] = {{XrgbBlocks<SixBit, false>, XrgbBlocks<SixBit, true>},
                                              {XrgbBlocks<SixteenBitPart, false>, XrgbBlocks<SixteenBitPart, true>}};

const Table kAvx512Table = KernelTable();

}  // namespace picture::kernels
