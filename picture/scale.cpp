#include "picture/scale.h"

#include <cstring>

#include "picture/kernels.h"
#include "picture/scale_kernels.h"

namespace picture {
namespace kernels {

void ScaleRowPlain(const std::uint8_t* src, const std::int32_t* columns, int count, int wholeReads,
                   std::uint32_t* out) {
  int i = 0;
  for (; i < wholeReads; ++i) {
    std::uint32_t v;
    std::memcpy(&v, src + columns[i], 4);
    out[i] = v & 0x00FFFFFFu;
  }
  for (; i < count; ++i) {
    const std::uint8_t* p = src + columns[i];
    out[i] = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
             static_cast<std::uint32_t>(p[2]) << 16;
  }
}

}  // namespace kernels

namespace {

int Sample(int u, int sourceLength, int destLength) {
  return static_cast<int>((2ll * u + 1) * sourceLength / (2ll * destLength));
}

// The source column of each destination column (times `step`, the bytes of
// a source pixel) and the source row of each destination row.
void SampleTables(int srcWidth, int srcHeight, int dstWidth, int dstHeight, int step,
                  std::vector<std::int32_t>& columns, std::vector<std::int32_t>& rows) {
  columns.resize(static_cast<std::size_t>(dstWidth));
  rows.resize(static_cast<std::size_t>(dstHeight));
  for (int u = 0; u < dstWidth; ++u) columns[static_cast<std::size_t>(u)] = Sample(u, srcWidth, dstWidth) * step;
  for (int v = 0; v < dstHeight; ++v) rows[static_cast<std::size_t>(v)] = Sample(v, srcHeight, dstHeight);
}

}  // namespace

bool Bgr24ToXrgbScaler::Prepare(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
  if (srcWidth < 1 || srcHeight < 1 || dstWidth < 1 || dstHeight < 1) {
    *this = Bgr24ToXrgbScaler{};
    return false;
  }
  if (PreparedFor(srcWidth, srcHeight, dstWidth, dstHeight)) return true;
  srcWidth_ = srcWidth, srcHeight_ = srcHeight, dstWidth_ = dstWidth, dstHeight_ = dstHeight;
  SampleTables(srcWidth, srcHeight, dstWidth, dstHeight, 3, columns_, rows_);
  // Only the row's last pixel cannot be read as four bytes; the table rises,
  // so the columns that can come first.
  wholeReads_ = dstWidth;
  while (wholeReads_ > 0 && columns_[static_cast<std::size_t>(wholeReads_ - 1)] + 4 > srcWidth * 3) --wholeReads_;
  return true;
}

void Bgr24ToXrgbScaler::ScaleWith(Isa isa, const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                                  std::ptrdiff_t dstStride) const {
  if (!src || !dst || dstWidth_ < 1) return;
  const kernels::ScaleRowFn row =
      isa == Isa::kAvx2 || isa == Isa::kAvx512 ? kernels::ScaleRowAvx2 : kernels::ScaleRowPlain;
  const std::size_t rowBytes = static_cast<std::size_t>(dstWidth_) * 4;
  int previous = -1;
  for (int v = 0; v < dstHeight_; ++v) {
    std::uint8_t* out = dst + v * dstStride;
    const int source = rows_[static_cast<std::size_t>(v)];
    if (source == previous) {
      // Enlarged: the row is the one above again.
      std::memcpy(out, out - dstStride, rowBytes);
      continue;
    }
    previous = source;
    // The destination's rows are 4-byte aligned wherever DIBs and drawing
    // surfaces keep them; the kernels store whole pixels.
    row(src + source * srcStride, columns_.data(), dstWidth_, wholeReads_, reinterpret_cast<std::uint32_t*>(out));
  }
}

void Bgr24ToXrgbScaler::Scale(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                              std::ptrdiff_t dstStride) const {
  ScaleWith(ChosenIsa(), src, srcStride, dst, dstStride);
}

bool Yuv420ToXrgbScaler::Prepare(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
  if (srcWidth < 1 || srcHeight < 1 || dstWidth < 1 || dstHeight < 1) {
    *this = Yuv420ToXrgbScaler{};
    return false;
  }
  if (PreparedFor(srcWidth, srcHeight, dstWidth, dstHeight)) return true;
  srcWidth_ = srcWidth, srcHeight_ = srcHeight, dstWidth_ = dstWidth, dstHeight_ = dstHeight;
  SampleTables(srcWidth, srcHeight, dstWidth, dstHeight, 1, columns_, rows_);
  return true;
}

void Yuv420ToXrgbScaler::ScaleWith(Isa isa, const Yuv420& src, RgbFormula formula, std::uint8_t* dst,
                                   std::ptrdiff_t dstStride) const {
  if (!dst || dstWidth_ < 1 || !src.y || !src.u || !src.v || src.width != srcWidth_ || src.height != srcHeight_)
    return;
  const int f = formula == RgbFormula::kSixteenBitFraction ? 1 : 0;
  const kernels::XrgbRowFn vector = isa == Isa::kPlain ? nullptr : kernels::kXrgbRowsSse2[f];
  // NV12's V sits one byte after its U: the same offsets serve both.
  const int chromaStep = src.interleaved ? 2 : 1;
  constexpr int kChunk = 256;
  std::uint8_t y[kChunk], u[kChunk], v[kChunk];
  const std::size_t rowBytes = static_cast<std::size_t>(dstWidth_) * 4;
  int previous = -1;
  for (int r = 0; r < dstHeight_; ++r) {
    std::uint8_t* out = dst + r * dstStride;
    const int source = rows_[static_cast<std::size_t>(r)];
    if (source == previous) {
      std::memcpy(out, out - dstStride, rowBytes);  // enlarged: the row above again
      continue;
    }
    previous = source;
    const std::uint8_t* luma = src.y + source * src.yStride;
    const std::uint8_t* cb = src.u + source / 2 * src.uStride;
    const std::uint8_t* cr = src.v + source / 2 * src.vStride;
    auto* pixels = reinterpret_cast<std::uint32_t*>(out);
    for (int at = 0; at < dstWidth_; at += kChunk) {
      const int n = dstWidth_ - at < kChunk ? dstWidth_ - at : kChunk;
      const std::int32_t* columns = columns_.data() + at;
      for (int i = 0; i < n; ++i) {
        const int x = columns[i], c = x / 2 * chromaStep;
        y[i] = luma[x];
        u[i] = cb[c];
        v[i] = cr[c];
      }
      if (vector)
        vector(y, u, v, n, pixels + at);
      else
        kernels::XrgbRowPlain(formula, y, u, v, n, pixels + at);
    }
  }
}

void Yuv420ToXrgbScaler::Scale(const Yuv420& src, RgbFormula formula, std::uint8_t* dst,
                               std::ptrdiff_t dstStride) const {
  ScaleWith(ChosenIsa(), src, formula, dst, dstStride);
}

}  // namespace picture
