#include "setup/camera/i420_to_bgr24.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CAMERA_HAVE_AVX2_PATH 1
#endif

namespace {

inline BYTE Clamp(int32_t v) {
  v >>= 16;
  return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// One output pixel from its luma term and the chroma terms it shares with
// its neighbour.
inline void Pixel(BYTE* out, int32_t y, int32_t b, int32_t g, int32_t r) {
  out[0] = Clamp(y + b);
  out[1] = Clamp(y + g);
  out[2] = Clamp(y + r);
}

// The scalar rule for pixels first..end-1 of one row (pairs from `first`,
// which is even).
void ConvertRowTail(const BYTE* y, const BYTE* u, const BYTE* v, BYTE* out, int first, int width) {
  for (int x = first; x < width; x += 2) {
    const int32_t cu = u[x / 2];
    const int32_t cv = v[x / 2];
    const int32_t b = 132252 * cu - 18148800;
    const int32_t g = -53281 * cv - 25625 * cu + 8879424;
    const int32_t r = 104595 * cv - 14608704;
    Pixel(out + 3 * x, 76284 * int32_t{y[x]}, b, g, r);
    if (x + 1 < width) Pixel(out + 3 * x + 3, 76284 * int32_t{y[x + 1]}, b, g, r);
  }
}

#ifdef CAMERA_HAVE_AVX2_PATH
// One colour of sixteen pixels as words in pixel order: the luma terms of
// pixels 0-7 and 8-15 plus the chroma term each pair shares, shifted.
__attribute__((target("avx2"))) inline __m256i Channel16(__m256i y0, __m256i y1, __m256i term, __m256i low,
                                                         __m256i high) {
  const __m256i lo = _mm256_srai_epi32(_mm256_add_epi32(y0, _mm256_permutevar8x32_epi32(term, low)), 16);
  const __m256i hi = _mm256_srai_epi32(_mm256_add_epi32(y1, _mm256_permutevar8x32_epi32(term, high)), 16);
  return _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8);
}

// Sixteen pixels at a time with the same 32-bit integer arithmetic (so the
// results are bit-identical to the scalar rule); the packs saturate, which
// is the clamp to 0..255. Returns the first pixel left to the scalar rule.
__attribute__((target("avx2"))) int ConvertRowAvx2(const BYTE* y, const BYTE* u, const BYTE* v, BYTE* out, int width) {
  const __m256i kY = _mm256_set1_epi32(76284);
  const __m256i kUb = _mm256_set1_epi32(132252);
  const __m256i kB0 = _mm256_set1_epi32(-18148800);
  const __m256i kVg = _mm256_set1_epi32(-53281);
  const __m256i kUg = _mm256_set1_epi32(-25625);
  const __m256i kG0 = _mm256_set1_epi32(8879424);
  const __m256i kVr = _mm256_set1_epi32(104595);
  const __m256i kR0 = _mm256_set1_epi32(-14608704);
  const __m256i kLow = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
  const __m256i kHigh = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
  // Per 128-bit lane: B0..7 G0..7 and R0..7 R0..7 into 24 bytes of BGR.
  const __m256i kBgFirst = _mm256_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5, 0, 8, -1, 1, 9, -1,
                                            2, 10, -1, 3, 11, -1, 4, 12, -1, 5);
  const __m256i kRFirst = _mm256_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, -1, 0, -1,
                                           -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
  const __m256i kBgLast = _mm256_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, 13, -1, 6, 14,
                                           -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m256i kRLast = _mm256_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, 5, -1, -1,
                                          6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1);
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m256i cu = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2)));
    const __m256i cv = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2)));
    const __m256i b = _mm256_add_epi32(_mm256_mullo_epi32(cu, kUb), kB0);
    const __m256i g = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(cv, kVg), _mm256_mullo_epi32(cu, kUg)), kG0);
    const __m256i r = _mm256_add_epi32(_mm256_mullo_epi32(cv, kVr), kR0);
    const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
    const __m256i y0 = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(luma), kY);
    const __m256i y1 = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(_mm_srli_si128(luma, 8)), kY);
    const __m256i bw = Channel16(y0, y1, b, kLow, kHigh);
    const __m256i gw = Channel16(y0, y1, g, kLow, kHigh);
    const __m256i rw = Channel16(y0, y1, r, kLow, kHigh);
    // Lane 0 holds pixels 0-7, lane 1 pixels 8-15.
    const __m256i bg = _mm256_packus_epi16(bw, gw);  // per lane: B0-7 G0-7
    const __m256i rr = _mm256_packus_epi16(rw, rw);  // per lane: R0-7 R0-7
    const __m256i first = _mm256_or_si256(_mm256_shuffle_epi8(bg, kBgFirst), _mm256_shuffle_epi8(rr, kRFirst));
    const __m256i last = _mm256_or_si256(_mm256_shuffle_epi8(bg, kBgLast), _mm256_shuffle_epi8(rr, kRLast));
    BYTE* o = out + 3 * x;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(first));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 16), _mm256_castsi256_si128(last));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 24), _mm256_extracti128_si256(first, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 40), _mm256_extracti128_si256(last, 1));
  }
  return x;
}

bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#endif

}  // namespace

int ConvertI420ToBgr24(const BYTE* source, BYTE* destination, int width, int height) {
  if (!source || !destination || width < 1 || height < 1) return 1;
  const size_t lumaSize = static_cast<size_t>(width) * height;
  const int chromaWidth = (width + 1) / 2;
  const size_t chromaSize = static_cast<size_t>(chromaWidth) * ((height + 1) / 2);
  const BYTE* planeU = source + lumaSize;
  const BYTE* planeV = planeU + chromaSize;
  const size_t stride = static_cast<size_t>(width) * 3;
  for (int row = 0; row < height; ++row) {
    const BYTE* y = source + static_cast<size_t>(row) * width;
    const BYTE* u = planeU + static_cast<size_t>(row / 2) * chromaWidth;
    const BYTE* v = planeV + static_cast<size_t>(row / 2) * chromaWidth;
    BYTE* out = destination + static_cast<size_t>(height - 1 - row) * stride;
    int first = 0;
#ifdef CAMERA_HAVE_AVX2_PATH
    if (HaveAvx2()) first = ConvertRowAvx2(y, u, v, out, width);
#endif
    ConvertRowTail(y, u, v, out, first, width);
  }
  return 1;
}
