// The row kernels behind picture/scale.h. Declarations only: included by
// translation units built for different processors.
#pragma once

#include <cstdint>

namespace picture::kernels {

// One destination row: `count` pixels; `columns` holds each one's byte
// offset in `src`; the first `wholeReads` may be read as four bytes.
using ScaleRowFn = void (*)(const std::uint8_t* src, const std::int32_t* columns, int count, int wholeReads,
                            std::uint32_t* out);

void ScaleRowPlain(const std::uint8_t* src, const std::int32_t* columns, int count, int wholeReads,
                   std::uint32_t* out);
void ScaleRowAvx2(const std::uint8_t* src, const std::int32_t* columns, int count, int wholeReads,
                  std::uint32_t* out);

// A scaler's 16 destination columns whose source pixels lie within 128
// bytes of `offset`: two reads of 64 bytes and one byte permute give the
// block's pixels. The reads' masks cover only the bytes the block spans.
inline constexpr int kScaleBlock = 16;
struct alignas(64) ScaleBlock {
  std::uint8_t index[64];  // byte k < 3 of pixel i: window byte index[4i + k]
  std::uint64_t mask[2];   // bytes of the two 64-byte reads that are read
  std::int32_t first;      // the block's first destination column
  std::int32_t offset;     // the window's first byte in the source row
};
// One destination row from its source row, with AVX512BW and AVX512VBMI.
void ScaleBlocksAvx512(const ScaleBlock* blocks, int count, const std::uint8_t* src, std::uint32_t* out);

}  // namespace picture::kernels
