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

}  // namespace picture::kernels
