// Nearest-neighbour scaling onto 32-bit pixels (B, G, R, 0: the layout of
// a 32-bit DIB and of the drawing surfaces), the one step a decoded camera
// picture takes to the size it is shown at: from 24-bit pictures (B, G, R
// bytes), or straight from a decoder's 4:2:0 planes, converting only the
// pixels shown.
//
// Sampling is GDI's COLORONCOLOR stretch: destination column u takes source
// column floor((2u + 1) * srcWidth / (2 * dstWidth)), rows alike, so a
// picture scaled here equals the same picture drawn with StretchDIBits.
//
// A scaler is prepared once for a pair of sizes (its column table is made
// then, the only memory it takes) and then scales any number of pictures of
// those sizes without allocating. Sources and destinations are given by
// their top row and the distance between rows, negative for rows stored
// bottom-up. Only the source's bytes of the picture are read (a read that
// would run past a row's last pixel is done bytewise), only the
// destination's bytes of the picture are written.
//
// Threads: Prepare on one thread; Scale on any number at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/convert.h"
#include "picture/kernels.h"
#include "picture/scale_kernels.h"

namespace picture {

class Bgr24ToXrgbScaler {
 public:
  // False (and unprepared) when a size is below 1.
  bool Prepare(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
  bool PreparedFor(int srcWidth, int srcHeight, int dstWidth, int dstHeight) const {
    return srcWidth_ == srcWidth && srcHeight_ == srcHeight && dstWidth_ == dstWidth && dstHeight_ == dstHeight &&
           dstWidth_ > 0;
  }
  int DstWidth() const { return dstWidth_; }
  int DstHeight() const { return dstHeight_; }

  // Nothing happens when unprepared or given a null picture.
  void Scale(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst, std::ptrdiff_t dstStride) const;
  // The same with the given code (kPlain: the reference); for tests and
  // benchmarks.
  void ScaleWith(Isa isa, const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                 std::ptrdiff_t dstStride) const;

 private:
  int srcWidth_ = 0, srcHeight_ = 0, dstWidth_ = 0, dstHeight_ = 0;
  std::vector<std::int32_t> columns_;  // byte offset in a source row of each destination column
  std::vector<std::int32_t> rows_;     // source row of each destination row
  int wholeReads_ = 0;  // leading columns whose four-byte read stays inside the row
  // A row in blocks for the permuting kernel; empty when it does not serve.
  std::vector<kernels::ScaleBlock> blocks_;
};

// The same sampling from a 4:2:0 picture (convert.h's Yuv420, planar or
// NV12), each pixel shown converted by the formula: destination pixel
// (u, v) is the RGB of luma (x, y) and chroma (x / 2, y / 2), x and y the
// source column and row GDI's stretch picks, so the result equals the
// picture converted whole by ToBgr24 and then scaled by
// Bgr24ToXrgbScaler. Only the shown pixels' samples are read. With
// AVX-512 a row's samples are fetched 32 columns at a time by byte permutes
// from a few reads, when every such block's samples lie close enough
// together (shrinking by up to about four); otherwise a row is gathered
// into a small buffer on the stack and converted by vector code (SSE2,
// AVX2) or, for kPlain, by the reference.
class Yuv420ToXrgbScaler {
 public:
  // False (and unprepared) when a size is below 1.
  bool Prepare(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
  bool PreparedFor(int srcWidth, int srcHeight, int dstWidth, int dstHeight) const {
    return srcWidth_ == srcWidth && srcHeight_ == srcHeight && dstWidth_ == dstWidth && dstHeight_ == dstHeight &&
           dstWidth_ > 0;
  }

  // Nothing happens when unprepared, given a null destination or a source
  // not of the prepared size.
  void Scale(const Yuv420& src, RgbFormula formula, std::uint8_t* dst, std::ptrdiff_t dstStride) const;
  void ScaleWith(Isa isa, const Yuv420& src, RgbFormula formula, std::uint8_t* dst, std::ptrdiff_t dstStride) const;

 private:
  void PrepareBlocks();
  // Asks for the samples of source row `row` ahead of their use.
  void Prefetch(const Yuv420& src, int row) const;

  int srcWidth_ = 0, srcHeight_ = 0, dstWidth_ = 0, dstHeight_ = 0;
  std::vector<std::int32_t> columns_;  // source column of each destination column
  std::vector<std::int32_t> chroma_;   // its chroma sample: the column halved
  std::vector<std::int32_t> rows_;     // source row of each destination row
  // A row in blocks for the permuting kernel; empty when it does not serve.
  std::vector<kernels::XrgbBlock> blocks_;
};

}  // namespace picture
