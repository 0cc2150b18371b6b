#include "picture/scale.h"

#include <xmmintrin.h>

#include <algorithm>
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

// The first n bytes of a 64-byte read; n may lie outside 0..64.
std::uint64_t FirstBytes(int n) {
  if (n <= 0) return 0;
  return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// The rows a shrunk picture takes lie apart, too far for the processor to
// foresee: the bytes a row further on will need are asked for while this
// one is converted.
constexpr int kPrefetchRows = 2;
void PrefetchBytes(const std::uint8_t* row, int first, int end) {
  for (int x = first; x < end; x += 64) _mm_prefetch(reinterpret_cast<const char*>(row + x), _MM_HINT_T0);
}

// Where the blocks of n columns of a row of `width` start: from the left,
// the last laid over the one before it when the width is not a multiple of
// n (its columns are converted twice, alike); none for a row narrower than
// a block.
std::vector<int> BlockStarts(int width, int n) {
  std::vector<int> starts;
  for (int first = 0; width >= n && first < width; first += n) starts.push_back(std::min(first, width - n));
  return starts;
}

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
  // Blocks of 16 columns; a row narrower than a block, or a block spread
  // wider than its window (shrinking by more than about 2.7), leaves the
  // table empty.
  blocks_.clear();
  constexpr int n = kernels::kScaleBlock;
  for (const int first : BlockStarts(dstWidth, n)) {
    kernels::ScaleBlock b{};
    b.first = first;
    b.offset = columns_[static_cast<std::size_t>(first)];
    const int span = columns_[static_cast<std::size_t>(first + n - 1)] - b.offset + 3;
    if (span > 128) {
      blocks_.clear();
      break;
    }
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k)
        b.index[4 * i + k] = static_cast<std::uint8_t>(columns_[static_cast<std::size_t>(first + i)] - b.offset + k);
    b.mask[0] = FirstBytes(span);
    b.mask[1] = FirstBytes(span - 64);
    blocks_.push_back(b);
  }
  return true;
}

void Bgr24ToXrgbScaler::ScaleWith(Isa isa, const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                                  std::ptrdiff_t dstStride) const {
  if (!src || !dst || dstWidth_ < 1) return;
  const kernels::ScaleRowFn row =
      isa == Isa::kAvx2 || isa == Isa::kAvx512 ? kernels::ScaleRowAvx2 : kernels::ScaleRowPlain;
  const bool blocks = isa == Isa::kAvx512 && !blocks_.empty();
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
    // A row further on is asked for while this one is scaled (PrefetchBytes).
    const int ahead = v + kPrefetchRows < dstHeight_ ? rows_[static_cast<std::size_t>(v + kPrefetchRows)] : source;
    if (ahead != source) PrefetchBytes(src + ahead * srcStride, columns_.front(), columns_.back() + 3);
    // The destination's rows are 4-byte aligned wherever DIBs and drawing
    // surfaces keep them; the kernels store whole pixels.
    if (blocks)
      kernels::ScaleBlocksAvx512(blocks_.data(), static_cast<int>(blocks_.size()), src + source * srcStride,
                                 reinterpret_cast<std::uint32_t*>(out));
    else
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
  chroma_.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) chroma_[i] = columns_[i] / 2;
  PrepareBlocks();
  return true;
}

// Blocks of 32 columns. A row narrower than a block, or a block whose
// samples spread wider than its windows, leaves the table empty.
void Yuv420ToXrgbScaler::PrepareBlocks() {
  blocks_.clear();
  constexpr int n = kernels::kXrgbBlock;
  for (const int first : BlockStarts(dstWidth_, n)) {
    kernels::XrgbBlock b{};
    b.first = first;
    b.luma = columns_[static_cast<std::size_t>(first)];
    b.chroma = chroma_[static_cast<std::size_t>(first)];
    const int lumaSpan = columns_[static_cast<std::size_t>(first + n - 1)] - b.luma + 1;
    const int chromaSpan = chroma_[static_cast<std::size_t>(first + n - 1)] - b.chroma + 1;
    if (lumaSpan > 128 || chromaSpan > 64) {
      blocks_.clear();
      return;
    }
    for (int i = 0; i < n; ++i) {
      const int c = chroma_[static_cast<std::size_t>(first + i)] - b.chroma;
      b.lumaIndex[i] = static_cast<std::uint8_t>(columns_[static_cast<std::size_t>(first + i)] - b.luma);
      b.planarPairs[2 * i] = static_cast<std::uint8_t>(c);
      b.planarPairs[2 * i + 1] = static_cast<std::uint8_t>(64 + c);
      b.interleavedPairs[2 * i] = static_cast<std::uint8_t>(2 * c);
      b.interleavedPairs[2 * i + 1] = static_cast<std::uint8_t>(2 * c + 1);
    }
    b.lumaMask[0] = FirstBytes(lumaSpan);
    b.lumaMask[1] = FirstBytes(lumaSpan - 64);
    b.chromaMask = FirstBytes(chromaSpan);
    b.pairMask[0] = FirstBytes(2 * chromaSpan);
    b.pairMask[1] = FirstBytes(2 * chromaSpan - 64);
    blocks_.push_back(b);
  }
}

void Yuv420ToXrgbScaler::Prefetch(const Yuv420& src, int row) const {
  const int first = columns_.front(), last = columns_.back();
  PrefetchBytes(src.y + row * src.yStride, first, last + 1);
  const int step = src.interleaved ? 2 : 1;
  PrefetchBytes(src.u + row / 2 * src.uStride, first / 2 * step, last / 2 * step + step);
  if (!src.interleaved) PrefetchBytes(src.v + row / 2 * src.vStride, first / 2, last / 2 + 1);
}

void Yuv420ToXrgbScaler::ScaleWith(Isa isa, const Yuv420& src, RgbFormula formula, std::uint8_t* dst,
                                   std::ptrdiff_t dstStride) const {
  if (!dst || dstWidth_ < 1 || !src.y || !src.u || !src.v || src.width != srcWidth_ || src.height != srcHeight_)
    return;
  const int f = formula == RgbFormula::kSixteenBitFraction ? 1 : 0;
  const kernels::XrgbBlocksFn blocks =
      isa == Isa::kAvx512 && !blocks_.empty() ? kernels::kXrgbBlocksAvx512[f][src.interleaved ? 1 : 0] : nullptr;
  const kernels::XrgbRowFn vector = isa == Isa::kPlain ? nullptr
                                    : isa == Isa::kSse2 ? kernels::kXrgbRowsSse2[f]
                                                        : kernels::kXrgbRowsAvx2[f];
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
    // A row further on is asked for while this one is converted.
    const int ahead = r + kPrefetchRows < dstHeight_ ? rows_[static_cast<std::size_t>(r + kPrefetchRows)] : source;
    if (ahead != source) Prefetch(src, ahead);
    if (blocks) {
      blocks(blocks_.data(), static_cast<int>(blocks_.size()), luma, cb, cr, pixels);
      continue;
    }
    for (int at = 0; at < dstWidth_; at += kChunk) {
      const int n = dstWidth_ - at < kChunk ? dstWidth_ - at : kChunk;
      const std::int32_t* columns = columns_.data() + at;
      const std::int32_t* samples = chroma_.data() + at;
      if (src.interleaved) {
        // NV12's V sits one byte after its U, a sample two bytes on.
        for (int i = 0; i < n; ++i) {
          y[i] = luma[columns[i]];
          u[i] = cb[2 * samples[i]];
          v[i] = cr[2 * samples[i]];
        }
      } else {
        for (int i = 0; i < n; ++i) {
          y[i] = luma[columns[i]];
          u[i] = cb[samples[i]];
          v[i] = cr[samples[i]];
        }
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
