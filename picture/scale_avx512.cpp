// The scaling row kernel with AVX-512: sixteen pixels a block, fetched by
// one byte permute from two reads. Built with AVX512BW and AVX512VBMI and
// only called when the processor has them.
// GCC 12 warns inside its own AVX-512 intrinsics, which start from an
// undefined register (its bug 105593, mended in GCC 13).
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>

#include "picture/scale_kernels.h"

namespace picture::kernels {

void ScaleBlocksAvx512(const ScaleBlock* blocks, int count, const std::uint8_t* src, std::uint32_t* out) {
  // Byte 3 of every pixel stays 0.
  constexpr __mmask64 kColours = 0x7777777777777777ull;
  for (const ScaleBlock* b = blocks; b != blocks + count; ++b) {
    const std::uint8_t* window = src + b->offset;
    const __m512i pixels = _mm512_maskz_permutex2var_epi8(kColours, _mm512_maskz_loadu_epi8(b->mask[0], window),
                                                          _mm512_load_si512(b->index),
                                                          _mm512_maskz_loadu_epi8(b->mask[1], window + 64));
    _mm512_storeu_si512(out + b->first, pixels);
  }
}

}  // namespace picture::kernels
