// The scaling row kernel with AVX2: eight pixels a step, each read as four
// bytes by one gather. Built with -mavx2 and only called when the processor
// has AVX2.
#include <immintrin.h>

#include "picture/scale_kernels.h"

namespace picture::kernels {

void ScaleRowAvx2(const std::uint8_t* src, const std::int32_t* columns, int count, int wholeReads,
                  std::uint32_t* out) {
  const __m256i mask = _mm256_set1_epi32(0x00FFFFFF);
  const int* base = reinterpret_cast<const int*>(src);
  int i = 0;
  for (; i + 8 <= wholeReads; i += 8) {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
    const __m256i pixels = _mm256_i32gather_epi32(base, at, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_and_si256(pixels, mask));
  }
  ScaleRowPlain(src, columns + i, count - i, wholeReads - i, out + i);
}

}  // namespace picture::kernels
